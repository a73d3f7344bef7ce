// The audio engine's effects: any bytes are measured by their header and then decoded and played through
// SDL's dummy driver, or refused, without a fault; an effect whose header says it plays longer than an
// effect may is never decoded, and nothing that is decoded takes more than the memory limit of the run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundLength.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpQuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const double limit = eng::AudioEngine::LONGEST_EFFECT_SECONDS;
    const eng::SoundLength::Result length = eng::SoundLength::measure(data, size, limit);
    fuzz::require(std::isfinite(length.seconds) && length.seconds >= 0,
                  "a length is a finite count of seconds");

    const std::string path = fuzz::writeInput("effect.mp3", data, size);
    const bool loaded = eng::AudioEngine::preload(path);
    if (length.status == eng::SoundLength::Status::Unreadable ||
        (length.status == eng::SoundLength::Status::Measured && length.seconds > limit))
        fuzz::require(!loaded, "an effect too long by its header is not loaded");
    if (loaded) eng::AudioEngine::stop(eng::AudioEngine::play2d(path));
    eng::AudioEngine::uncache(path);
    return 0;
}
