// The level compiler's reader, its designer warnings and its writer: any source text is refused with a
// message or compiled, and a compiled map is well-formed XML.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/levels/LevelSource.h"
#include "content/levels/LevelWarnings.h"
#include "content/levels/MapWriter.h"
#include "engine/io/SAXParser.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpQuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    levels::Level level;
    levels::SourceError error;
    if (!levels::parseLevel("fuzz.lvl", text, &level, &error)) {
        fuzz::require(!error.text().empty(), "a refused source has a message");
        return 0;
    }
    for (const levels::SourceError& warning : levels::levelWarnings(level))
        fuzz::require(!warning.text().empty(), "a warning has a message");
    eng::SAXParser parser;
    fuzz::require(parser.parseString(levels::writeMap(level)), "a compiled map is well-formed XML");
    return 0;
}
