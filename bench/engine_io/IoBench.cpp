#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/SAXParser.h"
#include "engine/io/UserDefault.h"

namespace {

using eng::FileUtils;
using eng::UserDefault;

// A scratch folder for the whole run (the store lives on the file system the run uses for /tmp).
const std::string& scratch() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "wrimble-io-bench-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()) ? pattern : "/tmp");
    }();
    return path;
}

// A record about the size of an encoded theme record.
const std::string kRecord(640, 'Q');

void openStoreWithGameKeys(const std::string& path) {
    std::filesystem::remove(path);
    UserDefault::resetForTests(path);
    UserDefault* store = UserDefault::getInstance();
    for (int i = 0; i <= 75; ++i) store->setStringForKey("ssd" + std::to_string(i), kRecord);
    store->setStringForKey("_inVer", "1.0.0");
    store->setStringForKey("_raVer", "1.0.0");
    store->flush();
}

void BM_StoreWrite(benchmark::State& state) {
    openStoreWithGameKeys(scratch() + "/write.sqlite");
    UserDefault* store = UserDefault::getInstance();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->setStringForKey("ssd" + std::to_string(i++ % 76), kRecord));
    UserDefault::resetForTests();
}
BENCHMARK(BM_StoreWrite);

// What the game does when it saves: two records, then a flush.
void BM_StoreSaveAndFlush(benchmark::State& state) {
    openStoreWithGameKeys(scratch() + "/flush.sqlite");
    UserDefault* store = UserDefault::getInstance();
    for (auto _ : state) {
        store->setStringForKey("ssd0", kRecord);
        store->setStringForKey("ssd1", kRecord);
        benchmark::DoNotOptimize(store->flush());
    }
    UserDefault::resetForTests();
}
BENCHMARK(BM_StoreSaveAndFlush)->Unit(benchmark::kMicrosecond);

void BM_StoreRead(benchmark::State& state) {
    openStoreWithGameKeys(scratch() + "/read.sqlite");
    UserDefault* store = UserDefault::getInstance();
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->getStringForKey("ssd" + std::to_string(i++ % 76)));
    UserDefault::resetForTests();
}
BENCHMARK(BM_StoreRead);

// Opening (with its integrity check) and the first read, as at start-up.
void BM_StoreOpen(benchmark::State& state) {
    std::string path = scratch() + "/open.sqlite";
    openStoreWithGameKeys(path);
    for (auto _ : state) {
        UserDefault::resetForTests(path);
        benchmark::DoNotOptimize(UserDefault::getInstance()->getStringForKey("ssd0"));
    }
    UserDefault::resetForTests();
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

struct CountingDelegate : eng::SAXDelegator {
    size_t elements = 0, attrs = 0, text = 0;
    void startElement(const std::string&, const eng::SAXAttributes& a) override {
        ++elements;
        attrs += a.size();
    }
    void endElement(const std::string&) override {}
    void textHandler(const char*, int len) override { text += static_cast<size_t>(len); }
};

// A level map of `items` items with joints, the shape of the game's largest files.
std::string levelFile(int items) {
    std::string path = scratch() + "/level-" + std::to_string(items) + ".xml";
    std::string xml = "<?xml version=\"1.0\"?>\n<map width=\"1760\" height=\"880\" bgA=\"bg.png\">\n";
    for (int i = 0; i < items; ++i) {
        xml += "\t<item x=\"" + std::to_string(i * 44) + "\" y=\"22\" rotation=\"0\" deep=\"" +
               std::to_string(i % 5) + "\" displayID=\"blk_" + std::to_string(i) +
               "\" bodyID=\"blockA\" type=\"block\" image=\"\"/>\n";
        xml += "\t<joint type=\"revolute\" a=\"blk_" + std::to_string(i) + ".point0\" b=\"blk_" +
               std::to_string(i + 1) + ".point0\" breakSecond=\"0\"/>\n";
    }
    xml += "</map>\n";
    FileUtils::getInstance()->writeStringToFile(xml, path);
    return path;
}

// Parses the file once an iteration and reports the bytes read.
void parseFileEachIteration(benchmark::State& state, const std::string& path) {
    size_t bytes = std::filesystem::file_size(path);
    for (auto _ : state) {
        CountingDelegate delegate;
        eng::SAXParser parser;
        parser.setDelegator(&delegate);
        benchmark::DoNotOptimize(parser.parse(path));
        benchmark::DoNotOptimize(delegate.elements);
        benchmark::DoNotOptimize(delegate.attrs);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_SaxParseLevel(benchmark::State& state) {
    parseFileEachIteration(state, levelFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SaxParseLevel)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One element whose attribute holds `megabytes` MB, a single token longer than any read of the file.
std::string longAttributeFile(int megabytes) {
    std::string path = scratch() + "/attribute-" + std::to_string(megabytes) + ".xml";
    std::string xml = "<map bg=\"" + std::string(static_cast<size_t>(megabytes) << 20, 'a') + "\"/>\n";
    FileUtils::getInstance()->writeStringToFile(xml, path);
    return path;
}

// Reading must stay linear in the size of the file however long one token is.
void BM_SaxParseLongAttribute(benchmark::State& state) {
    parseFileEachIteration(state, longAttributeFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SaxParseLongAttribute)->Arg(1)->Arg(12)->Arg(50)->Unit(benchmark::kMillisecond);

void setUpLookups() {
    std::string root = scratch() + "/res";
    for (const char* dir : {"app_skin/hd", "app_sound", "app_xml", "app_etc"})
        std::filesystem::create_directories(root + "/" + dir);
    FileUtils::getInstance()->writeStringToFile("x", root + "/app_xml/m_001.xml");
    FileUtils::getInstance()->setResourceRoot(root);
    FileUtils::getInstance()->setSearchPaths({"app_skin/hd", "app_sound", "app_xml", "app_etc"});
}

void BM_LookupCached(benchmark::State& state) {
    setUpLookups();
    for (auto _ : state) benchmark::DoNotOptimize(FileUtils::getInstance()->fullPathForFilename("m_001.xml"));
}
BENCHMARK(BM_LookupCached);

// A lookup that walks the search paths (first use of a name, or after the paths changed).
void BM_LookupUncached(benchmark::State& state) {
    setUpLookups();
    for (auto _ : state) {
        FileUtils::getInstance()->purgeCachedEntries();
        benchmark::DoNotOptimize(FileUtils::getInstance()->fullPathForFilename("m_001.xml"));
    }
}
BENCHMARK(BM_LookupUncached);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(scratch(), ec);
    return 0;
}
