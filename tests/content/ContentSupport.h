// Shared helpers of the content tests: the manifest of the source tree, the generated folders, PNG
// sizes and decoded sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/common/Manifest.h"

namespace content_test {

// The manifest of content/ (loaded once; a load failure fails the calling test).
const content::Manifest& manifest();

// Folder of the build's resources (the resource root), with a trailing '/'.
std::string resourceRoot();

// Width and height of a PNG file from its header; false when missing or not a PNG.
bool pngSize(const std::string& path, int* width, int* height);

// A temporary folder of its own, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs a shell command, returning its exit status; its output goes to *output when given.
int run(const std::string& command, std::string* output = nullptr);

// Reads a whole file as bytes (empty when missing).
std::vector<uint8_t> readFile(const std::string& path);

}  // namespace content_test
