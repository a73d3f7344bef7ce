/*
 * Gives the content tests their shared inputs and runs commands through the shell with both output
 * streams merged.
 */
#include "ContentSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace content_test {

const content::Manifest& manifest() {
    static content::Manifest m;
    static std::string error;
    // Initialised after m and error, which it fills; the result is kept, so after a failed load
    // every later call fails its test too.
    static bool ok = m.load(WRIMBLE_CONTENT_DIR, &error);
    EXPECT_TRUE(ok) << error;
    return m;
}

std::string resourceRoot() {
    return std::string(WRIMBLE_RESOURCE_ROOT) + "/";
}

bool pngSize(const std::string& path, int* width, int* height) {
    std::ifstream in(path, std::ios::binary);
    // 8 signature bytes, 4 of chunk length, 4 of type, then width and height, high byte first: 00
    // 00 02 80 gives 2 * 256 + 128 = 640.
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(sig, sig + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return false;
    *width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
    *height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
    return true;
}

int run(const std::string& command, std::string* output) {
    std::string full = command + " 2>&1";
    FILE* p = popen(full.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        if (output) output->append(buf.data(), n);
    int status = pclose(p);
    // A shell ended by a signal has no exit status and gives -1, as a failed popen does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace content_test
