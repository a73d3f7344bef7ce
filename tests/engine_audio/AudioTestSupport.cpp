/*
 * Keeps the scratch folder of the test process, fills it with tones and raw files, and offers the
 * waiting helpers. A global gtest environment, registered during static initialisation, picks the
 * audio driver before the first test and deletes the folder after the last. tone() and writeFile()
 * both build their paths on scratchDir(), so they name the same file for the same name.
 */
#include "engine_audio/AudioTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "engine_audio/ToneMp3.h"

namespace audiotest {
namespace {

namespace fs = std::filesystem;

class ScratchCleanup : public ::testing::Environment {
public:
    // The silent driver unless the caller chose one: the tests listen to the mixer, not to a speaker.
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void TearDown() override {
        // With the error code, remove_all reports a filesystem error there instead of throwing out
        // of the teardown.
        std::error_code ignored;
        fs::remove_all(scratchDir(), ignored);
    }
};

[[maybe_unused]] const bool registered = (::testing::AddGlobalTestEnvironment(new ScratchCleanup), true);

}  // namespace

const std::string& scratchDir() {
    static const std::string dir = [] {
        const fs::path base = fs::temp_directory_path() / ("wrimble-audio-" + std::to_string(::getpid()));
        fs::create_directories(base);
        return base.string() + "/";
    }();
    return dir;
}

std::string tone(const std::string& name, double seconds) {
    static std::set<std::string> made;
    const std::string path = scratchDir() + name;
    // Only the name decides: tone("a.mp3", 0.1) followed by tone("a.mp3", 5) returns the first
    // file, still 0.1 s long. Another length needs another name.
    if (made.insert(name).second) {
        const std::vector<unsigned char> mp3 = encodeToneMp3(seconds);
        writeFile(name, std::string(mp3.begin(), mp3.end()));
    }
    return path;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = scratchDir() + name;
    fs::create_directories(fs::path(path).parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

bool waitFor(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is checked before the deadline, so one that already holds returns true without
    // sleeping.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace audiotest
