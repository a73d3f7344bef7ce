// Shared helpers of the content tests: the manifest of the source tree, the generated folders, PNG
// sizes and running the generators.
#pragma once

#include <string>

#include "content/common/Manifest.h"

namespace content_test {

// The manifest of content/ (loaded once; a load failure fails the calling test).
const content::Manifest& manifest();

// Folder of the build's resources (the resource root), with a trailing '/'.
std::string resourceRoot();

// Width and height of a PNG file from its header; false when missing or not a PNG.
bool pngSize(const std::string& path, int* width, int* height);

// Runs a shell command, returning its exit status; its output goes to *output when given.
int run(const std::string& command, std::string* output = nullptr);

}  // namespace content_test
