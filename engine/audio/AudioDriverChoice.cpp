#include "engine/audio/AudioDriverChoice.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace eng {
namespace {

// Whether ALSA has something to open: a card's control device, or a configuration that may route it
// elsewhere (a sound server, a network device).
bool alsaHasADevice() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/dev/snd", ec)) {
        if (entry.path().filename().string().rfind("controlC", 0) == 0) return true;
    }
    const char* home = std::getenv("HOME");
    if (home && *home && fs::exists(fs::path(home) / ".asoundrc", ec)) return true;
    return fs::exists("/etc/asound.conf", ec);
}

}  // namespace

bool chooseAudioDriversQuietly() {
    const char* named = SDL_GetHint(SDL_HINT_AUDIODRIVER);  // the environment variable too
    if (named && *named) return true;
    const bool alsa = alsaHasADevice();
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        // sndio plays through ALSA on Linux, and prints ALSA's errors as well as its own.
        const bool throughAlsa = name == "alsa" || name == "sndio";
        if (name == "dummy" || name == "disk" || (throughAlsa && !alsa)) continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    if (drivers.empty()) return false;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    return true;
}

}  // namespace eng
