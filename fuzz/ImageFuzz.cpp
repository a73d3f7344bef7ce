// The engine's image loader: any PNG, however damaged, from memory and from a file, gives a whole picture
// within the largest texture or none, without a fault. The largest texture is cut to 1024 pixels a side here
// so that the pictures a fuzzer finds decode quickly; the bound is what is exercised, not its size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Image.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr int kLargestSide = 1024;

void checkPicture(bool loaded, eng::Image& image) {
    fuzz::require(loaded == !image.empty(), "a picture is loaded, or the image is left empty");
    if (!loaded) return;
    fuzz::require(image.getWidth() <= kLargestSide && image.getHeight() <= kLargestSide,
                  "a picture fits the largest texture");
    fuzz::require(image.getDataSize() == static_cast<size_t>(image.getWidth()) * image.getHeight() * 4,
                  "a picture holds four bytes a pixel");
    image.premultiply();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpQuietProcess();
    eng::Image::setLargestTextureSize(kLargestSide, kLargestSide);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every input is a PNG, damaged or not: one that lost its signature gets it back in front, so the
    // fuzzer's work goes to the decoder the game's pictures take.
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.compare(0, signature.size(), signature) != 0) bytes = signature + bytes;
    data = reinterpret_cast<const uint8_t*>(bytes.data());
    size = bytes.size();

    eng::Image fromMemory;
    checkPicture(fromMemory.loadData(data, size), fromMemory);
    const std::string path = fuzz::writeInput("picture.png", data, size);
    eng::Image fromFile;
    checkPicture(fromFile.loadFile(path), fromFile);
    return 0;
}
