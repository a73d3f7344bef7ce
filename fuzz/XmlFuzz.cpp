// The XML readers: the engine's SAX parser, the framework's reader base, and the game's body definition
// and level map readers, each on the same text; any text is read or refused without a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AppData.h"
#include "BodyDataXMLParser.h"
#include "MapDataXMLParser.h"
#include "engine/core/Ref.h"
#include "engine/io/SAXParser.h"
#include "fuzz/FuzzSupport.h"
#include "mezarinCppLibs/xml/MZXMLParser.h"

namespace {

// Touches every byte the parser hands over, so a read past a piece's end shows.
struct Sum : eng::SAXDelegator {
    size_t total = 0;
    void startElement(const std::string& name, const eng::SAXAttributes& attrs) override {
        total += name.size();
        for (const auto& [key, value] : attrs) total += key.size() + value.size();
    }
    void endElement(const std::string& name) override { total += name.size(); }
    void textHandler(const char* text, int len) override {
        for (int i = 0; i < len; ++i) total += static_cast<unsigned char>(text[i]);
    }
};

constexpr const char* kAssembleKey = "fuzz";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpQuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Sum sum;
    eng::SAXParser sax;
    sax.setDelegator(&sum);
    bool wellFormed = sax.parseString(text);

    // The base through a file, the way every game reader reads.
    MZXMLParser* base = MZXMLParser::create();
    size_t events = 0;
    base->addNodeStartListener(
        [&](const std::string&, const MZXMLParser::AttributeMap& a) { events += a.size(); });
    base->addNodeValueListener([&](const std::string&, const std::string& t) { events += t.size(); });
    fuzz::require(base->parseWithFile(fuzz::writeInput("input.xml", data, size)) == wellFormed,
                  "the file and the text read alike");

    AppData* app = AppData::getInstance();
    BodyDataXMLParser::create()->parseWithNodeString(text);
    app->getBodyDataMp().clear();
    MapDataXMLParser::create()->parseWithNodeString(text);
    app->getMapDataVec().clear();
    MapDataXMLParser* assembly = MapDataXMLParser::create();
    assembly->setAssembleKey(kAssembleKey);
    assembly->parseWithNodeString(text);
    app->getAssembleDataMp().erase(kAssembleKey);

    eng::AutoreleasePool::current().drain();
    return 0;
}
