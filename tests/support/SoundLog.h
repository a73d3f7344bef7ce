#pragma once
// The sounds a scene of the game started, found without listening: for tests on the generated content
// (the build tree's app_sound folder, with "menu_touch.mp3" findable through the search paths).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace wtest {

/// A sound that started: its file and the volume it plays at.
struct Sound {
    std::string name;
    float volume = 0;
};

/// Records the sounds that start from its last clear on.
///
/// Playback ids are handed out in order, so the sounds started since are the ids between a first probe
/// and a second one. Which file an id plays is found by dropping the sound files one by one from the
/// audio engine's cache: that stops exactly the playbacks of the file dropped. Without an audio device
/// (see sharedStage in Stage.h) no sound ends by itself, so every sound started is still there to read.
class SoundLog {
public:
    /// Forgets everything started so far.
    void clear() { first = probe(); }

    /// The sounds started since and still playing, in the order they started. Reading stops them and
    /// clears the log.
    std::vector<Sound> take() {
        const int end = probe();
        std::vector<int> playing;
        std::vector<float> volumes;
        for (int id = first; id < end - 1; ++id) {
            if (eng::AudioEngine::getState(id) == eng::AudioState::PLAYING) {
                playing.push_back(id);
                volumes.push_back(eng::AudioEngine::getVolume(id));
            }
        }
        std::vector<std::string> names(playing.size());
        for (const std::string& file : soundFiles()) {
            eng::AudioEngine::uncache(file);
            for (size_t i = 0; i < playing.size(); ++i)
                if (names[i].empty() && eng::AudioEngine::getState(playing[i]) == eng::AudioState::STOPPED)
                    names[i] = file;
        }
        std::vector<Sound> out;
        for (size_t i = 0; i < playing.size(); ++i) out.push_back({names[i], volumes[i]});
        first = probe();
        return out;
    }

    /// The names only.
    std::vector<std::string> takeNames() {
        std::vector<std::string> out;
        for (const Sound& sound : take()) out.push_back(sound.name);
        return out;
    }

    /// How often `name` started since the last clear (reading clears the log).
    int count(const std::string& name) {
        int n = 0;
        for (const Sound& sound : take())
            if (sound.name == name) ++n;
        return n;
    }

    /// How many playbacks started since, finished or not; clears the log. For sounds that may have ended
    /// before the test can look, when an audio device plays them.
    int takeCount() {
        const int end = probe();
        const int started = end - first - 1;
        first = probe();
        return started;
    }

private:
    // The id the next playback will get.
    static int probe() {
        const int id = eng::AudioEngine::play2d("menu_touch.mp3");
        EXPECT_NE(id, eng::AudioEngine::INVALID_AUDIO_ID) << "the generated sounds must be there";
        eng::AudioEngine::stop(id);
        return id + 1;
    }
    static std::vector<std::string> soundFiles() {
        std::vector<std::string> files;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(WRIMBLE_RESOURCE_ROOT) + "/app_sound"))
            if (entry.path().extension() == ".mp3") files.push_back(entry.path().filename().string());
        return files;
    }

    int first = 0;
};

}  // namespace wtest
