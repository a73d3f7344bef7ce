// wrimble_bodygen: writes the body definitions "bodyData.xml" and the bomb's debris assembly
// "assembleBlockBomb.xml" from our body source, with every image, size and anchor taken from the actor skin
// table of the content manifest.
//
//   wrimble_bodygen --content <content dir> --source <bodies.txt> --out <app_xml dir>
//
// Errors are reported as "file:line: message" with exit status 1; the outputs are then left as they were.
// Both are written whole or not at all, and only over regular files (ToolFiles.h).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/bodies/BodySource.h"
#include "content/common/Manifest.h"
#include "content/common/ToolFiles.h"

namespace fs = std::filesystem;

namespace {

const char* const kOutputs[] = {"bodyData.xml", "assembleBlockBomb.xml"};

// Whatever stands at the outputs stays as it was: written files are renamed into place only when both are
// whole, so a failure never takes away the files of an earlier run.
int failed(const std::string& message) {
    std::fprintf(stderr, "wrimble_bodygen: %s\n", message.c_str());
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
    if (!manifest.load(contentDir, &error)) return failed(error);
    std::string text;
    if (!content::ToolFiles::readSource(source, "body source", &text, &error)) return failed(error);

    bodies::BodySet set;
    if (!bodies::parseBodies(source, text, manifest.actors(), &set, &error)) return failed(error);
    std::string name = fs::path(source).filename().string();
    const std::vector<content::ToolFiles::Output> outputs = {
        {(outDir / kOutputs[0]).string(), bodies::writeBodyData(set, name)},
        {(outDir / kOutputs[1]).string(), bodies::writeAssembly(set, name)}};
    if (!content::ToolFiles::writeOutputs(outputs, &error)) return failed(error);
    return 0;
}
