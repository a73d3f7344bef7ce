#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDriverChoice.h"
#include "engine/audio/SoundLength.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MappedFile.h"

namespace eng {
namespace {

constexpr const char* kTag = "audio";

// Effects are decoded whole at the mixer's rate (44.1 kHz stereo, 16 bits: 5.3 MB for the longest, 30 s);
// a track plays as music, which is streamed, whatever its length.
constexpr double kLongestEffect = AudioEngine::LONGEST_EFFECT_SECONDS;

// One mixer channel. The channel always plays its chunk with endless looping; the pass effect below
// counts the bytes mixed and, at the end of a pass of a playback that does not loop, silences the rest
// and raises `ended`. That keeps the loop decision open until the very last sample of every pass.
// The atomics are the only state the mixer's thread touches.
struct Voice {
    std::atomic<bool> loop{false};
    std::atomic<bool> ended{false};
    std::atomic<uint32_t> passBytes{0};
    std::atomic<uint32_t> position{0};
};

struct Playback {
    int voice = -1;  // -1 for the music track, which plays on the mixer's music stream
    bool music = false;
    std::string path;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
    uint64_t order = 0;
};

// Runs on the mixer's thread for every piece of a voice's output, in playing order.
void passEffect(int, void* stream, int length, void* userData) {
    auto& voice = *static_cast<Voice*>(userData);
    auto* bytes = static_cast<uint8_t*>(stream);
    if (voice.ended.load(std::memory_order_acquire)) {
        std::memset(bytes, 0, static_cast<size_t>(length));
        return;
    }
    const uint32_t pass = voice.passBytes.load(std::memory_order_relaxed);
    uint32_t position = voice.position.load(std::memory_order_relaxed);
    uint32_t done = 0;
    const auto total = static_cast<uint32_t>(length);
    while (done < total) {
        const uint32_t left = pass - position;
        if (total - done < left) {
            position += total - done;
            break;
        }
        done += left;
        position = 0;
        if (!voice.loop.load(std::memory_order_acquire)) {
            std::memset(bytes + done, 0, total - done);
            voice.ended.store(true, std::memory_order_release);
            break;
        }
    }
    voice.position.store(position, std::memory_order_relaxed);
}

class Engine {
public:
    static Engine& get() {
        // Lives until process exit: the mixer's thread and late callers (singletons torn down at exit)
        // may still reach it.
        static Engine* engine = new Engine();
        return *engine;
    }

    int play(const std::string& file, bool loop, float volume) {
        reconcile();
        const std::string path = resolve(file);
        if (path.empty()) {
            platformLog(LogLevel::Warn, kTag, "no sound file \"%s\"", file.c_str());
            return AudioEngine::INVALID_AUDIO_ID;
        }
        Mix_Chunk* chunk = nullptr;
        if (!load(path, &chunk)) return AudioEngine::INVALID_AUDIO_ID;

        const int v = freeVoice();
        const int id = nextId_++;
        Playback& p = playbacks_[id];
        p.voice = v;
        p.path = path;
        p.volume = clampVolume(volume);
        p.loop = loop;
        p.order = nextOrder_++;
        voiceIds_[v] = id;

        if (device_) {
            Voice& voice = voices_[v];
            voice.loop.store(loop);
            voice.ended.store(false);
            voice.passBytes.store(chunk->alen);
            voice.position.store(0);
            Mix_UnregisterAllEffects(v);
            Mix_Volume(v, mixerVolume(p.volume));
            if (Mix_RegisterEffect(v, passEffect, nullptr, &voice) == 0 ||
                Mix_PlayChannel(v, chunk, -1) < 0) {
                platformLog(LogLevel::Warn, kTag, "cannot play \"%s\": %s", path.c_str(), Mix_GetError());
                halt(id);
                return AudioEngine::INVALID_AUDIO_ID;
            }
        }
        return id;
    }

    int playMusic(const std::string& file, bool loop, float volume) {
        reconcile();
        const std::string path = resolve(file);
        if (path.empty()) {
            platformLog(LogLevel::Warn, kTag, "no music file \"%s\"", file.c_str());
            return AudioEngine::INVALID_AUDIO_ID;
        }
        Mix_Music* music = nullptr;
        if (!loadMusic(path, &music)) return AudioEngine::INVALID_AUDIO_ID;
        if (musicId_ != AudioEngine::INVALID_AUDIO_ID) halt(musicId_);

        const int id = nextId_++;
        Playback& p = playbacks_[id];
        p.music = true;
        p.path = path;
        p.volume = clampVolume(volume);
        p.loop = loop;
        p.order = nextOrder_++;
        musicId_ = id;

        if (device_) {
            Mix_HookMusicFinished(&Engine::onMusicFinished);
            musicEnded_.store(false, std::memory_order_release);
            Mix_VolumeMusic(mixerVolume(p.volume));
            if (Mix_PlayMusic(music, musicPlays(loop)) != 0) {
                platformLog(LogLevel::Warn, kTag, "cannot play \"%s\": %s", path.c_str(), Mix_GetError());
                halt(id);
                return AudioEngine::INVALID_AUDIO_ID;
            }
        }
        return id;
    }

    Playback* find(int id) {
        reconcile();
        auto it = playbacks_.find(id);
        return it == playbacks_.end() ? nullptr : &it->second;
    }

    void setVolume(int id, float volume) {
        if (Playback* p = find(id)) {
            p->volume = clampVolume(volume);
            if (!device_) return;
            if (p->music)
                Mix_VolumeMusic(mixerVolume(p->volume));
            else
                Mix_Volume(p->voice, mixerVolume(p->volume));
        }
    }

    void setLoop(int id, bool loop) {
        if (Playback* p = find(id)) {
            const bool changed = p->loop != loop;
            p->loop = loop;
            if (!p->music) {
                voices_[p->voice].loop.store(loop, std::memory_order_release);
            } else if (changed && device_) {
                replayMusic(*p);
            }
        }
    }

    void pause(int id) {
        if (Playback* p = find(id)) pause(*p);
    }

    void resume(int id) {
        if (Playback* p = find(id)) resume(*p);
    }

    void stop(int id) {
        if (find(id)) halt(id);
    }

    void pauseAll() {
        reconcile();
        for (auto& entry : playbacks_) pause(entry.second);
    }

    void resumeAll() {
        reconcile();
        for (auto& entry : playbacks_) resume(entry.second);
    }

    void stopAll() {
        reconcile();
        while (!playbacks_.empty()) halt(playbacks_.begin()->first);
    }

    AudioState state(int id) {
        const Playback* p = find(id);
        if (!p) return AudioState::STOPPED;
        return p->paused ? AudioState::PAUSED : AudioState::PLAYING;
    }

    bool preload(const std::string& file) {
        reconcile();
        const std::string path = resolve(file);
        if (path.empty()) {
            platformLog(LogLevel::Warn, kTag, "no sound file \"%s\" to preload", file.c_str());
            return false;
        }
        Mix_Chunk* chunk = nullptr;
        return load(path, &chunk);
    }

    bool preloadMusic(const std::string& file) {
        reconcile();
        const std::string path = resolve(file);
        if (path.empty()) {
            platformLog(LogLevel::Warn, kTag, "no music file \"%s\" to preload", file.c_str());
            return false;
        }
        Mix_Music* music = nullptr;
        return loadMusic(path, &music);
    }

    bool isPreloaded(const std::string& file) {
        const std::string path = resolve(file);
        return !path.empty() && cache_.count(path) > 0;
    }

    void uncache(const std::string& file) {
        reconcile();
        const std::string path = resolve(file);
        if (path.empty()) return;
        auto chunk = cache_.find(path);
        auto music = musicCache_.find(path);
        if (chunk == cache_.end() && music == musicCache_.end()) return;
        stopPath(path);
        if (chunk != cache_.end()) {
            if (chunk->second) Mix_FreeChunk(chunk->second);
            cache_.erase(chunk);
        }
        if (music != musicCache_.end()) {
            if (music->second) Mix_FreeMusic(music->second);
            musicCache_.erase(music);
        }
    }

    void uncacheAll() {
        stopAll();
        for (auto& entry : cache_) {
            if (entry.second) Mix_FreeChunk(entry.second);
        }
        cache_.clear();
        for (auto& entry : musicCache_) {
            if (entry.second) Mix_FreeMusic(entry.second);
        }
        musicCache_.clear();
    }

    void end() {
        if (ended_) return;
        uncacheAll();
        ended_ = true;
        if (device_) {
            Mix_ChannelFinished(nullptr);
            Mix_CloseAudio();
            Mix_Quit();
            device_ = false;
        }
        if (subsystem_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_ = false;
        }
    }

    // Called on the mixer's thread when a channel stops for any reason.
    static void onChannelFinished(int channel) {
        if (channel >= 0 && channel < AudioEngine::MAX_VOICES) {
            get().voices_[static_cast<size_t>(channel)].ended.store(true, std::memory_order_release);
        }
    }

    // Called on the mixer's thread (or inside Mix_HaltMusic) when the music stream stops.
    static void onMusicFinished() { get().musicEnded_.store(true, std::memory_order_release); }

private:
    Engine() { voiceIds_.fill(AudioEngine::INVALID_AUDIO_ID); }

    // The mixer's play count of a track: -1 repeats it for ever, 1 plays it once.
    static int musicPlays(bool loop) { return loop ? -1 : 1; }

    static float clampVolume(float volume) {
        if (!(volume >= 0.0f)) return 0.0f;  // also NaN
        return std::min(volume, 1.0f);
    }

    static int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

    // Opens the device on first use: the configured driver first, then SDL's dummy driver, so that a
    // machine without sound still runs every sound through the mixer, silently.
    void open() {
        if (opened_) return;
        opened_ = true;
        if (chooseAudioDriversQuietly() && tryOpen()) return;
        platformLog(LogLevel::Info, kTag, "no audio device: sound is off");
        closeSubsystem();
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (tryOpen()) return;
        platformLog(LogLevel::Warn, kTag, "the silent driver cannot open either (%s); sounds are not decoded",
                    SDL_GetError());
        closeSubsystem();
    }

    bool tryOpen() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        subsystem_ = true;
        if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
            platformLog(LogLevel::Warn, kTag, "no MP3 decoder: %s", Mix_GetError());
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
        Mix_AllocateChannels(AudioEngine::MAX_VOICES);
        Mix_ChannelFinished(&Engine::onChannelFinished);
        device_ = true;
        platformLog(LogLevel::Debug, kTag, "audio on the \"%s\" driver", SDL_GetCurrentAudioDriver());
        return true;
    }

    void closeSubsystem() {
        if (!subsystem_) return;
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }

    // The full path of a sound through the search paths; "" when there is no such regular file.
    static std::string resolve(const std::string& file) {
        if (file.empty()) return std::string();
        std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        struct stat info {};
        if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::string();
        return path;
    }

    // Finds or decodes the sound at `path`. Without a device the file's existence is all we know.
    bool load(const std::string& path, Mix_Chunk** chunk) {
        if (!ended_) open();
        auto it = cache_.find(path);
        if (it != cache_.end()) {
            *chunk = it->second;
            return true;
        }
        if (!device_) {
            cache_.emplace(path, nullptr);
            return true;
        }
        Mix_Chunk* decoded = decode(path);
        if (!decoded) return false;
        cache_.emplace(path, decoded);
        *chunk = decoded;
        return true;
    }

    // Decodes the effect at `path` whole, or refuses it (logged) when it is not a WAV, AIFF or MP3 file, its
    // header is damaged or it would play longer than an effect may. The bytes that are measured are the
    // bytes that are decoded: the file is mapped once for both.
    Mix_Chunk* decode(const std::string& path) {
        const MappedFile file(path);
        if (!file.mapped()) {
            platformLog(LogLevel::Warn, kTag, "cannot %s \"%s\": %s",
                        file.status() == MappedFile::Status::BadSize ? "decode" : "read", path.c_str(),
                        file.reason().c_str());
            return nullptr;
        }
        if (!lengthFits(path, file.data(), file.size())) return nullptr;
        // The stream stays ours: the mixer leaks it on some damaged files when asked to close it.
        SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        Mix_Chunk* decoded = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
        if (stream) SDL_RWclose(stream);
        if (!decoded || decoded->alen == 0) {
            platformLog(LogLevel::Warn, kTag, "cannot decode \"%s\": %s", path.c_str(),
                        decoded ? "no samples" : Mix_GetError());
            if (decoded) Mix_FreeChunk(decoded);
            return nullptr;
        }
        if (!decodedFits(path, *decoded)) {
            Mix_FreeChunk(decoded);
            return nullptr;
        }
        return decoded;
    }

    // Whether the length the file's header says fits an effect; logs the refusal of one that does not.
    static bool lengthFits(const std::string& path, const uint8_t* bytes, size_t size) {
        const SoundLength::Result length = SoundLength::measure(bytes, size, kLongestEffect);
        switch (length.status) {
            case SoundLength::Status::Unmeasured:
                platformLog(LogLevel::Warn, kTag,
                            "cannot decode \"%s\": an effect is a WAV, AIFF or MP3 file, whose length is "
                            "known before it is decoded",
                            path.c_str());
                return false;
            case SoundLength::Status::Unreadable:
                platformLog(LogLevel::Warn, kTag, "cannot decode \"%s\": its header is damaged",
                            path.c_str());
                return false;
            case SoundLength::Status::Measured:
                break;
        }
        if (length.seconds <= kLongestEffect) return true;
        refuseLength(path, length.seconds);
        return false;
    }

    // Whether the decoded sound fits an effect: the header's length is an estimate for compressed codings.
    static bool decodedFits(const std::string& path, const Mix_Chunk& chunk) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0) return true;
        const double bytesPerSecond = double(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        const double seconds = chunk.alen / bytesPerSecond;
        if (seconds <= kLongestEffect) return true;
        refuseLength(path, seconds);
        return false;
    }

    static void refuseLength(const std::string& path, double seconds) {
        platformLog(LogLevel::Warn, kTag,
                    "\"%s\" plays at least %.1f s, longer than the %.0f s an effect may take (effects are "
                    "decoded whole)",
                    path.c_str(), seconds, kLongestEffect);
    }

    // Finds or opens the track at `path`. The mixer reads the file as the track plays, so only the
    // decoder's state stays in memory. Without a device the file's existence is all we know.
    bool loadMusic(const std::string& path, Mix_Music** music) {
        if (!ended_) open();
        auto it = musicCache_.find(path);
        if (it != musicCache_.end()) {
            *music = it->second;
            return true;
        }
        if (!device_) {
            musicCache_.emplace(path, nullptr);
            return true;
        }
        Mix_Music* opened = Mix_LoadMUS(path.c_str());
        if (!opened) {
            platformLog(LogLevel::Warn, kTag, "cannot open \"%s\": %s", path.c_str(), Mix_GetError());
            return false;
        }
        musicCache_.emplace(path, opened);
        *music = opened;
        return true;
    }

    // The mixer fixes a track's play count when it starts, so a new loop flag takes a new start at the
    // position the decoder has reached; a paused track stays paused.
    void replayMusic(const Playback& p) {
        auto it = musicCache_.find(p.path);
        if (it == musicCache_.end() || !it->second) return;
        const double position = std::max(0.0, Mix_GetMusicPosition(it->second));
        if (Mix_FadeInMusicPos(it->second, musicPlays(p.loop), 0, position) != 0) {
            platformLog(LogLevel::Warn, kTag, "cannot replay \"%s\": %s", p.path.c_str(), Mix_GetError());
            return;
        }
        musicEnded_.store(false, std::memory_order_release);
        if (p.paused) Mix_PauseMusic();
    }

    // A voice for a new playback: a free one, else the one of the oldest effect that does not loop, else
    // the oldest playback's.
    int freeVoice() {
        for (int v = 0; v < AudioEngine::MAX_VOICES; ++v) {
            if (voiceIds_[v] == AudioEngine::INVALID_AUDIO_ID) return v;
        }
        const Playback* victim = nullptr;
        int victimId = AudioEngine::INVALID_AUDIO_ID;
        for (const auto& [id, p] : playbacks_) {
            if (p.music) continue;
            const bool better =
                !victim || (victim->loop && !p.loop) || (victim->loop == p.loop && p.order < victim->order);
            if (better) {
                victim = &p;
                victimId = id;
            }
        }
        if (!victim) return 0;  // every voice taken but no playback: cannot happen, the books agree
        const int v = victim->voice;
        halt(victimId);
        return v;
    }

    void pause(Playback& p) {
        if (p.paused) return;
        p.paused = true;
        if (!device_) return;
        if (p.music) {
            Mix_PauseMusic();
            return;
        }
        Mix_Pause(p.voice);
        // The mixer marks a paused channel with the tick count of the pause, and a count of 0 (the first
        // millisecond after SDL starts) reads as not paused.
        if (!Mix_Paused(p.voice)) {
            SDL_Delay(1);
            Mix_Pause(p.voice);
        }
    }

    void resume(Playback& p) {
        if (!p.paused) return;
        p.paused = false;
        if (!device_) return;
        if (p.music)
            Mix_ResumeMusic();
        else
            Mix_Resume(p.voice);
    }

    void halt(int id) {
        auto it = playbacks_.find(id);
        if (it == playbacks_.end()) return;
        if (it->second.music) {
            if (device_) Mix_HaltMusic();
            musicId_ = AudioEngine::INVALID_AUDIO_ID;
            forget(id);
            return;
        }
        const int v = it->second.voice;
        if (device_) {
            // A halted channel keeps its pause for the next playback, so it is resumed first, silenced by
            // the pass effect so that not one buffer of it sounds.
            voices_[v].ended.store(true, std::memory_order_release);
            Mix_Resume(v);
            Mix_HaltChannel(v);
            Mix_UnregisterAllEffects(v);
        }
        forget(id);
    }

    void forget(int id) {
        auto it = playbacks_.find(id);
        if (it == playbacks_.end()) return;
        if (it->second.voice >= 0) voiceIds_[it->second.voice] = AudioEngine::INVALID_AUDIO_ID;
        playbacks_.erase(it);
    }

    void stopPath(const std::string& path) {
        std::vector<int> ids;
        for (const auto& [id, p] : playbacks_) {
            if (p.path == path) ids.push_back(id);
        }
        for (int id : ids) halt(id);
    }

    // Retires the playbacks whose voices the mixer's thread reported as ended.
    void reconcile() {
        if (!device_) return;
        for (int v = 0; v < AudioEngine::MAX_VOICES; ++v) {
            const int id = voiceIds_[v];
            if (id != AudioEngine::INVALID_AUDIO_ID && voices_[v].ended.load(std::memory_order_acquire)) {
                halt(id);
            }
        }
        if (musicId_ != AudioEngine::INVALID_AUDIO_ID && musicEnded_.load(std::memory_order_acquire)) {
            halt(musicId_);
        }
    }

    std::array<Voice, AudioEngine::MAX_VOICES> voices_;
    std::array<int, AudioEngine::MAX_VOICES> voiceIds_;
    std::unordered_map<int, Playback> playbacks_;
    std::map<std::string, Mix_Chunk*> cache_;
    std::map<std::string, Mix_Music*> musicCache_;
    std::atomic<bool> musicEnded_{false};
    int musicId_ = AudioEngine::INVALID_AUDIO_ID;
    int nextId_ = 0;
    uint64_t nextOrder_ = 0;
    bool opened_ = false;
    bool subsystem_ = false;
    bool device_ = false;
    bool ended_ = false;
};

}  // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    return Engine::get().play(file, loop, volume);
}

int AudioEngine::playMusic(const std::string& file, bool loop, float volume) {
    return Engine::get().playMusic(file, loop, volume);
}

void AudioEngine::setVolume(int id, float volume) {
    Engine::get().setVolume(id, volume);
}

float AudioEngine::getVolume(int id) {
    const Playback* p = Engine::get().find(id);
    return p ? p->volume : 0.0f;
}

void AudioEngine::setLoop(int id, bool loop) {
    Engine::get().setLoop(id, loop);
}

bool AudioEngine::isLoop(int id) {
    const Playback* p = Engine::get().find(id);
    return p && p->loop;
}

void AudioEngine::pause(int id) {
    Engine::get().pause(id);
}
void AudioEngine::resume(int id) {
    Engine::get().resume(id);
}
void AudioEngine::stop(int id) {
    Engine::get().stop(id);
}
void AudioEngine::pauseAll() {
    Engine::get().pauseAll();
}
void AudioEngine::resumeAll() {
    Engine::get().resumeAll();
}
void AudioEngine::stopAll() {
    Engine::get().stopAll();
}
AudioState AudioEngine::getState(int id) {
    return Engine::get().state(id);
}
bool AudioEngine::preload(const std::string& file) {
    return Engine::get().preload(file);
}
bool AudioEngine::preloadMusic(const std::string& file) {
    return Engine::get().preloadMusic(file);
}
bool AudioEngine::isPreloaded(const std::string& file) {
    return Engine::get().isPreloaded(file);
}
void AudioEngine::uncache(const std::string& file) {
    Engine::get().uncache(file);
}
void AudioEngine::uncacheAll() {
    Engine::get().uncacheAll();
}
void AudioEngine::end() {
    Engine::get().end();
}

}  // namespace eng
