// The body source reader and the two files written from it: any source text is refused with a message or
// read, and both files written from it are well-formed XML.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/bodies/BodySource.h"
#include "content/common/Manifest.h"
#include "engine/io/SAXParser.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The real actor skin table, which every body of a source is checked against.
content::Manifest& manifest() {
    static content::Manifest loaded;
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpQuietProcess();
    std::string error;
    fuzz::require(manifest().load(WRIMBLE_CONTENT_DIR, &error), "the content manifest loads");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    bodies::BodySet set;
    std::string error;
    if (!bodies::parseBodies("fuzz.txt", text, manifest().actors(), &set, &error)) {
        fuzz::require(!error.empty(), "a refused source has a message");
        return 0;
    }
    eng::SAXParser parser;
    fuzz::require(parser.parseString(bodies::writeBodyData(set, "fuzz.txt")), "bodyData.xml is well-formed");
    fuzz::require(parser.parseString(bodies::writeAssembly(set, "fuzz.txt")), "the assembly is well-formed");
    return 0;
}
