// wrimble_bodygen: writes the body definitions "bodyData.xml" and the bomb's debris assembly
// "assembleBlockBomb.xml" from our body source, with every image, size and anchor taken from the actor skin
// table of the content manifest.
//
//   wrimble_bodygen --content <content dir> --source <bodies.txt> --out <app_xml dir>
//
// Errors are reported as "file:line: message" with exit status 1; no file is then left behind.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "content/bodies/BodySource.h"
#include "content/common/Manifest.h"

namespace fs = std::filesystem;

namespace {

const char* const kOutputs[] = {"bodyData.xml", "assembleBlockBomb.xml"};

int failed(const std::string& message, const fs::path& out) {
    std::fprintf(stderr, "wrimble_bodygen: %s\n", message.c_str());
    std::error_code ec;
    for (const char* name : kOutputs) fs::remove(out / name, ec);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string contentDir, source, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--content")
            contentDir = argv[i + 1];
        else if (a == "--source")
            source = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
    }
    if (contentDir.empty() || source.empty() || out.empty() || argc != 7) {
        std::fprintf(stderr,
                     "usage: wrimble_bodygen --content <content dir> --source <bodies.txt> --out <dir>\n");
        return 2;
    }
    fs::path outDir(out);

    content::Manifest manifest;
    std::string error;
    if (!manifest.load(contentDir, &error)) return failed(error, outDir);
    std::ifstream in(source, std::ios::binary);
    if (!in) return failed(source + ": cannot read the body source", outDir);
    std::stringstream text;
    text << in.rdbuf();

    bodies::BodySet set;
    if (!bodies::parseBodies(source, text.str(), manifest.actors(), &set, &error))
        return failed(error, outDir);
    std::string name = fs::path(source).filename().string();
    const std::string data[] = {bodies::writeBodyData(set, name), bodies::writeAssembly(set, name)};

    // Both files are written beside their targets first and renamed into place only when both are whole.
    std::error_code ec;
    fs::create_directories(outDir, ec);
    std::string suffix = ".tmp" + std::to_string(::getpid());
    for (int k = 0; k < 2; ++k) {
        std::ofstream f(outDir / (std::string(kOutputs[k]) + suffix), std::ios::binary | std::ios::trunc);
        f << data[k];
        f.flush();
        if (!f) {
            for (const char* n : kOutputs) fs::remove(outDir / (std::string(n) + suffix), ec);
            return failed("cannot write " + (outDir / kOutputs[k]).string(), outDir);
        }
    }
    for (const char* n : kOutputs) {
        fs::rename(outDir / (std::string(n) + suffix), outDir / n, ec);
        if (ec) return failed("cannot rename " + (outDir / n).string() + " into place", outDir);
    }
    return 0;
}
