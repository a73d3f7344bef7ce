/*
 * Keeps one scratch folder path for the process: setUpQuietProcess creates it, the input helpers
 * build on it, and an exit handler deletes it. The helpers need that setup first, since the path
 * is empty until then.
 */
#include "fuzz/FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "LevelReplay.h"
#include "engine/core/Log.h"

namespace fuzz {

namespace {

std::string& scratch() {
    static std::string path;
    return path;
}

void removeScratch() {
    std::error_code ec;
    if (!scratch().empty()) std::filesystem::remove_all(scratch(), ec);
}

}  // namespace

void setUpQuietProcess() {
    // A non-empty path marks the setup as done, so a repeated call does nothing.
    if (!scratch().empty()) return;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "wrimble-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern becomes the real folder name.
    require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder");
    scratch() = pattern + "/";
    // Registered after the path's static string was constructed, so the handler runs before that
    // string is destroyed.
    std::atexit(removeScratch);
    setenv("XDG_DATA_HOME", scratch().c_str(), 1);
    eng::setLogSink([](const std::string&) {});
}

const std::string& scratchDir() {
    return scratch();
}

std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = scratch() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void removeInput(const std::string& name) {
    std::error_code ec;
    std::filesystem::remove(scratch() + name, ec);
}

void useBuildContent(const std::string& firstDir) {
    std::vector<std::string> first;
    if (!firstDir.empty()) first.push_back(firstDir);
    LevelReplay::setupResources(WRIMBLE_RESOURCE_ROOT, first);
}

// Prints to stderr directly because log lines are dropped.
void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: does not hold: %s\n", what);
    std::abort();
}

}  // namespace fuzz
