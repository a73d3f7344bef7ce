/*
 * Plays sound effects and one music track, and decides from a few flags whether a request reaches
 * the audio engine. Effects pass through a map of blocked names that scheduled callbacks empty
 * again. For music, `isExitBGM` and `isPlayedBGM` together give the state: true and false means
 * nothing is loaded, false and true means playing, both false means paused. Mute, delayed calls
 * and resume all go through `pauseBGM` and `resumeBGM`, which read these flags.
 */
#include "audio/MZAudio.h"

#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Random.h"
#include "scheduling/MZScheduler.h"

using eng::AudioEngine;

MZAudio* MZAudio::getInstance() {
    static MZAudio* instance = nullptr;
    if (!instance) {
        instance = new MZAudio();
        instance->init();
    }
    return instance;
}

MZAudio::~MZAudio() {
    blockedFXMap.clear();
    scheduler.reset();
    AudioEngine::stopAll();
    AudioEngine::uncacheAll();
}

bool MZAudio::init() {
    isExitBGM = true;
    bgmVolume = 1.0f;
    bgmLoop = true;
    scheduler = MZScheduler::create();
    return scheduler != nullptr;
}

void MZAudio::setIsMuteFX(bool on) {
    isMuteFX = on;
}

int MZAudio::playFX(const std::string& name, float volume, float blockSeconds) {
    // The presence of the name is what blocks it. The stored number is cut to whole seconds (0.5
    // becomes 0) and does not end the block; the callback below does, after the full
    // `blockSeconds`.
    if (blockedFXMap.count(name)) return AudioEngine::INVALID_AUDIO_ID;
    if (volume < 0.1f || isMuteFX) return AudioEngine::INVALID_AUDIO_ID;
    const int id = AudioEngine::play2d(name, false, 1.0f);
    AudioEngine::setVolume(id, volume);
    if (blockSeconds > 0) {
        blockedFXMap[name] = static_cast<int>(blockSeconds);
        // The name is captured by value because the caller's string may be gone when the callback
        // runs.
        scheduler->scheduleOnce([this, name]() { blockedFXMap.erase(name); }, blockSeconds);
    }
    return id;
}

int MZAudio::playFXRendom(const std::string& format, int count, float volume, float blockSeconds) {
    // A count of 0 would divide by zero; there is nothing to choose from.
    if (count < 1) return AudioEngine::INVALID_AUDIO_ID;
    // The remainder runs from 0 to count - 1, so 1 is added: with a count of 3, a random 7 gives 7
    // % 3 + 1 = 2.
    const unsigned number = eng::random32() % static_cast<unsigned>(count) + 1;
    char name[512];
    std::snprintf(name, sizeof name, format.c_str(), static_cast<int>(number));
    return playFX(name, volume, blockSeconds);
}

void MZAudio::setIsMuteBGM(bool on) {
    // Must be set before `resumeBGM`, which returns at once while the mute flag is on.
    isMuteBGM = on;
    if (on) {
        pauseBGM();
    } else {
        resumeBGM();
    }
}

void MZAudio::playBGM(const std::string& file, float volume, bool loop) {
    bgmFileName = file;
    bgmVolume = volume;
    bgmLoop = loop;
    // Only one track plays: a new request replaces the one that is loaded.
    if (!isExitBGM) AudioEngine::stop(bgmAudioId);
    if (!isMuteBGM) {
        bgmAudioId = AudioEngine::playMusic(file, false, 1.0f);
        AudioEngine::setVolume(bgmAudioId, volume);
        AudioEngine::setLoop(bgmAudioId, loop);
        isPlayedBGM = true;
        isExitBGM = false;
    } else {
        // Marking the track as not loaded makes `resumeBGM` start the stored file on unmute
        // instead of resuming an old id.
        isPlayedBGM = false;
        isExitBGM = true;
    }
}

void MZAudio::stopBGM() {
    AudioEngine::stop(bgmAudioId);
    isExitBGM = true;
    isPlayedBGM = false;
}

void MZAudio::pauseBGM() {
    if (!isPlayedBGM) return;
    AudioEngine::pause(bgmAudioId);
    isPlayedBGM = false;
}

void MZAudio::resumeBGM() {
    if (isMuteBGM || isPlayedBGM) return;
    if (!isExitBGM) {
        AudioEngine::resume(bgmAudioId);
        isPlayedBGM = true;
    } else if (!bgmFileName.empty()) {
        // Restarts from the beginning with the stored volume and loop setting; `playBGM` then sets
        // both flags.
        playBGM(bgmFileName, bgmVolume, bgmLoop);
    }
}

void MZAudio::pauseBGMWithDelay(float delay) {
    // The flags are read when the delay ends, so a track that was stopped in the meantime is left
    // alone.
    scheduler->scheduleOnce([this]() { pauseBGM(); }, delay);
}

void MZAudio::resumeBGMWithDelay(float delay) {
    scheduler->scheduleOnce([this]() { resumeBGM(); }, delay);
}

void MZAudio::pauseBGMForSystem() {
    if (isPlayedBGM) AudioEngine::pause(bgmAudioId);
}

void MZAudio::resumeBGMForSystem() {
    if (isPlayedBGM) AudioEngine::resume(bgmAudioId);
}
