#pragma once
// Sound effects and one background track, played through the engine's audio engine.
//
// Effects can be muted, are skipped when asked for below a volume of 0.1, and can be blocked from
// replaying for a while after they start. The music keeps the last requested track so that unmuting
// starts it again. The system pause and resume (background and foreground) only touch the playback of
// a playing track and leave the game's own music state alone, so music that the game paused stays
// paused when the application returns.
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

class MZScheduler;

class MZAudio : public eng::Ref {
public:
    /// The process-wide instance, made and initialised on first use.
    static MZAudio* getInstance();

    ~MZAudio() override;

    virtual bool getIsMuteFX() const { return isMuteFX; }
    /// Mutes or unmutes effects; effects already playing go on.
    virtual void setIsMuteFX(bool on);
    virtual bool getIsMuteBGM() const { return isMuteBGM; }
    /// True while no track is loaded in the audio engine (never started, or stopped).
    virtual bool getIsExitBGM() const { return isExitBGM; }
    /// True while the track plays (not paused).
    virtual bool getIsPlayedBGM() const { return isPlayedBGM; }
    /// The audio engine's id of the track's playback (stale once it is stopped).
    int getBGMAudioId() const { return bgmAudioId; }
    /// Sets the volume 1.0 and looping defaults and makes the private scheduler.
    virtual bool init();

    /// Plays an effect once at `volume`, unless it is blocked, muted or asked for below 0.1. With
    /// `blockSeconds` above 0, further requests for the same name are dropped for that long. Returns the
    /// audio engine's id of the playback, or eng::AudioEngine::INVALID_AUDIO_ID when nothing started.
    int playFX(const std::string& name, float volume = 1.0f, float blockSeconds = 0.0f);
    /// Plays one of `count` numbered effects: `format` takes one integer, filled with 1 to `count` at
    /// random. Nothing plays for a count below 1.
    int playFXRendom(const std::string& format, int count, float volume = 1.0f, float blockSeconds = 0.0f);

    /// Mutes or unmutes the music: muting pauses the track, unmuting resumes it (or starts the stored one).
    void setIsMuteBGM(bool on);
    /// Starts `file` as the background track (stored even while muted, to start on unmute).
    void playBGM(const std::string& file, float volume = 1.0f, bool loop = true);
    /// Stops the track; a later resume starts the stored file again.
    void stopBGM();
    /// Pauses the track when it plays.
    void pauseBGM();
    /// Resumes the paused track, or starts the stored file when none is loaded; nothing while muted.
    void resumeBGM();
    /// `pauseBGM` after `delay` seconds.
    void pauseBGMWithDelay(float delay);
    /// `resumeBGM` after `delay` seconds.
    void resumeBGMWithDelay(float delay);
    /// Pauses the playback of a playing track for the system (going to the background); no flag changes.
    void pauseBGMForSystem();
    /// Resumes the playback of a playing track after the system pause; no flag changes.
    void resumeBGMForSystem();

protected:
    MZAudio() = default;

private:
    bool isMuteFX = false;
    bool isMuteBGM = false;
    bool isExitBGM = true;
    bool isPlayedBGM = false;
    int bgmAudioId = -1;
    std::string bgmFileName;
    float bgmVolume = 1.0f;
    bool bgmLoop = true;
    eng::RefPtr<MZScheduler> scheduler;
    std::map<std::string, int> blockedFXMap;  // names that may not play again yet -> block time in seconds
};
