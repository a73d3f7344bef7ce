// Level content in play: the body definitions, the bomb's debris assembly and a level map, all three from
// the input, are read as the game reads them and built into a level through the map layer, or refused; a
// built level runs five seconds of frames with taps, so that bombs count down and burst into the debris.
//
// The input holds the three files in that order, separated by lines of "--8<--"; a part that is missing
// is the build tree's own file (the map then the tutorial's).
#include <cstddef>
#include <cstdint>
#include <string>

#include "AppData.h"
#include "LevelReplay.h"
#include "engine/core/Ref.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* kSeparator = "\n--8<--\n";
constexpr int32_t kTapFrames[] = {10, 45, 80, 140, 200};
constexpr int32_t kFrames = 300;

// Builds and plays the map; false when it is refused.
bool play(const std::string& map) {
    LevelReplay replay;
    if (!replay.build(map)) return false;
    for (int32_t frame : kTapFrames) replay.tapAt(frame);
    replay.run(kFrames);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpQuietProcess();
    // The input's files are found before the build tree's.
    fuzz::useBuildContent(fuzz::scratchDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const char* files[] = {"bodyData.xml", "assembleBlockBomb.xml", "map.xml"};
    size_t from = 0;
    for (const char* file : files) {
        const size_t to = from > input.size() ? std::string::npos : input.find(kSeparator, from);
        const std::string part = from > input.size() ? std::string() : input.substr(from, to - from);
        fuzz::removeInput(file);
        if (from <= input.size())
            fuzz::writeInput(file, reinterpret_cast<const uint8_t*>(part.data()), part.size());
        from = to == std::string::npos ? input.size() + 1 : to + std::char_traits<char>::length(kSeparator);
    }
    // Nothing of an earlier input is left in the tables the readers fill.
    AppData* app = AppData::getInstance();
    app->getBodyDataMp().clear();
    app->getAssembleDataMp().clear();
    // A map that is refused leaves the bodies and the debris to the tutorial's map.
    if (!play(fuzz::scratchDir() + "map.xml")) play("m_000.xml");
    app->getBodyDataMp().clear();
    app->getAssembleDataMp().clear();
    eng::AutoreleasePool::current().drain();
    return 0;
}
