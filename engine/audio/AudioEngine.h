#pragma once
// The audio engine: sound effects and music, each playback known by an id.
//
// Every effect is decoded once into memory (MP3 through SDL2_mixer) and played on one of MAX_VOICES mixer
// channels. An effect is a WAV, AIFF or MP3 file, formats that say how long they play before they are
// decoded; one that would play longer than LONGEST_EFFECT_SECONDS is refused (logged) before it is decoded,
// and so is a file of any other format, whose decoded size nothing bounds. The music track is streamed
// instead: decoded piece by piece from its file as it plays, through the mixer's one music stream, so a track
// of minutes costs no more memory than an effect. One track plays at a time. A playback's volume, loop flag
// and pause state can be changed while it runs, and a loop wraps sample-exactly, so a looped effect or track
// has no gap. When every voice is busy, a new effect takes the voice of the oldest effect that does not loop
// (the oldest playback when all of them loop).
//
// Files are found through the file utilities' search paths. Every call comes from the main thread; the
// mixer's thread only raises flags that the next call reads. Without an audio device the engine plays
// through SDL's dummy driver, so ids, states and the end of a sound behave as with a device; if even
// that cannot open, it keeps the books alone (ids and states, but a sound that does not loop then plays
// until stopped or its voice is taken). Calls with an invalid, stale or finished id do nothing.
#include <string>

namespace eng {

/// What a playback is doing. Invalid, stale and finished ids are STOPPED.
enum class AudioState { STOPPED, PLAYING, PAUSED };

class AudioEngine {
public:
    /// The id a failed play returns; never the id of a playback.
    static constexpr int INVALID_AUDIO_ID = -1;
    /// Playbacks that sound at once.
    static constexpr int MAX_VOICES = 32;
    /// The longest an effect may play; the music track may be of any length.
    static constexpr double LONGEST_EFFECT_SECONDS = 30.0;

    /// Starts `file` (loaded and cached on first use) at `volume` (0-1), once or looped; returns its id,
    /// or INVALID_AUDIO_ID when the file is missing, cannot be decoded or plays too long for an effect.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);

    /// Starts `file` as the music track (opened on first use and kept open, streamed as it plays) at
    /// `volume`, once or looped, stopping the track that played before; returns its id, which every call
    /// below takes like an effect's, or INVALID_AUDIO_ID when the file is missing or cannot be opened.
    static int playMusic(const std::string& file, bool loop = false, float volume = 1.0f);

    /// Volume of a running playback, clamped to 0-1.
    static void setVolume(int id, float volume);
    /// Volume of a playback; 0 for an id that does not play.
    static float getVolume(int id);
    /// Loop flag of a running playback: switching it off lets the current pass finish. (Switching the
    /// music's flag restarts its stream where the decoder stands, which may skip a few milliseconds.)
    static void setLoop(int id, bool loop);
    /// Loop flag of a playback; false for an id that does not play.
    static bool isLoop(int id);

    /// Pauses a playing playback where it is.
    static void pause(int id);
    /// Resumes a paused playback from where it stopped.
    static void resume(int id);
    /// Stops a playback; its id becomes stale.
    static void stop(int id);
    /// Pauses every playing playback.
    static void pauseAll();
    /// Resumes every paused playback.
    static void resumeAll();
    /// Stops every playback.
    static void stopAll();
    /// State of a playback.
    static AudioState getState(int id);

    /// Loads and caches `file` so that its first play starts at once; false when it cannot be loaded.
    static bool preload(const std::string& file);
    /// Opens `file` as a music track so that its first playMusic starts at once, without decoding it;
    /// false when it cannot be opened.
    static bool preloadMusic(const std::string& file);
    /// Whether `file` is in the cache of sounds (preloaded or played), so that a play starts at once.
    static bool isPreloaded(const std::string& file);
    /// Stops the playbacks of `file` and frees its decoded sound (or closes the opened track).
    static void uncache(const std::string& file);
    /// Stops every playback, frees every decoded sound and closes every opened track.
    static void uncacheAll();

    /// Shuts the device down at program end (before SDL_Quit). Later calls still answer, keeping the
    /// books without a device.
    static void end();

    AudioEngine() = delete;
};

}  // namespace eng
