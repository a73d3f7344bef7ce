// Level building: any map file is built into a level through the map layer, or refused, and a built level
// runs a few seconds of frames with taps, all on the real content's body definitions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LevelReplay.h"
#include "engine/core/Ref.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Taps in the first seconds, and frames enough for their steps and a block tick or two.
constexpr int32_t kTapFrames[] = {10, 45, 80};
constexpr int32_t kFrames = 150;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpQuietProcess();
    fuzz::useBuildContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzz::writeInput("map.xml", data, size);
    {
        LevelReplay replay;
        if (replay.build(path)) {
            for (int32_t frame : kTapFrames) replay.tapAt(frame);
            replay.run(kFrames);
        }
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
