#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/io/MappedFile.h"

namespace eng {

namespace {

// No picture is loaded beyond this many pixels a side, whatever the renderer takes: 8192 x 8192 is 256 MB
// decoded.
constexpr int kLargestSide = 8192;
int largestWidth = kLargestSide;
int largestHeight = kLargestSide;

int clampSide(int side) {
    return side <= 0 || side > kLargestSide ? kLargestSide : side;
}

// Whether a picture of that size may be loaded; logs the refusal of one that may not.
bool fitsLargestTexture(uint32_t width, uint32_t height, const std::string& what) {
    if (width <= static_cast<uint32_t>(largestWidth) && height <= static_cast<uint32_t>(largestHeight))
        return true;
    log("Image: %s is %u x %u pixels, larger than the largest texture (%d x %d)", what.c_str(),
        static_cast<unsigned>(width), static_cast<unsigned>(height), largestWidth, largestHeight);
    return false;
}

// The size a PNG declares in its header (the signature, then the IHDR chunk: length, type, width, height,
// big-endian). False when the bytes do not begin a PNG.
constexpr size_t kPngHeaderSize = 24;
bool pngSize(const uint8_t* head, size_t size, uint32_t& width, uint32_t& height) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < kPngHeaderSize || std::memcmp(head, signature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    auto word = [&](size_t at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
               uint32_t(head[at + 3]);
    };
    width = word(16);
    height = word(20);
    return true;
}

// Whether a PNG's chunks (a big-endian length, a type, the data, a CRC) lie whole inside its bytes up to
// its IEND chunk. The PNG decoder, fed by SDL_image, does not stop at the end of the bytes: a chunk said to
// run past them has it read on through stale data for as long as the lengths it finds there say (minutes
// for one damaged picture), so such a picture is refused before it reaches the decoder.
bool pngChunksWhole(const uint8_t* bytes, size_t size) {
    size_t at = 8;
    while (size - at >= 12) {
        const uint64_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
        if (length > 0x7FFFFFFFu || length + 12 > size - at) return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
        at += static_cast<size_t>(length) + 12;
    }
    return false;
}

// Whether the encoded picture may be decoded: a PNG whose header names a size beyond the largest texture
// (logged with `what`), or whose chunks do not lie whole inside its bytes (logged with `failure`), may not.
// Other formats are measured once decoded.
bool headerFits(const uint8_t* bytes, size_t size, const std::string& what, const std::string& failure) {
    uint32_t width = 0, height = 0;
    if (!pngSize(bytes, size, width, height)) return true;
    if (!fitsLargestTexture(width, height, what)) return false;
    if (pngChunksWhole(bytes, size)) return true;
    log("Image: %s: a PNG chunk runs past the end, or there is no end chunk", failure.c_str());
    return false;
}

// Copies a decoded surface into tightly packed RGBA rows.
bool copySurface(SDL_Surface* decoded, int& width, int& height, std::vector<uint8_t>& pixels) {
    // A surface that is RGBA already (PNG files with alpha) is copied as it is, without a converted copy.
    const bool asIs = decoded->format->format == SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* rgba = asIs ? decoded : SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    width = rgba->w;
    height = rgba->h;
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(width) * 4);
    }
    SDL_UnlockSurface(rgba);
    if (!asIs) SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

Image::Image(int width, int height, Color4B fill) : width_(std::max(0, width)), height_(std::max(0, height)) {
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

bool Image::loadFile(const std::string& fullPath) {
    *this = Image();
    if (fullPath.empty()) {
        log("Image: no file name given");
        return false;
    }
    const MappedFile file(fullPath);
    if (!file.mapped()) {
        log("Image: cannot read \"%s\": %s", fullPath.c_str(), file.reason().c_str());
        return false;
    }
    // The name's extension is the decoder's hint, as it is when SDL_image opens a file by its name.
    const size_t dot = fullPath.find_last_of("./");
    const std::string type = dot != std::string::npos && fullPath[dot] == '.' ? fullPath.substr(dot + 1) : "";
    return decode(file.data(), file.size(), "\"" + fullPath + "\"", "cannot read \"" + fullPath + "\"", type);
}

bool Image::loadData(const uint8_t* data, size_t size) {
    *this = Image();
    if (!data || size == 0) {
        log("Image: no data to decode");
        return false;
    }
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        log("Image: cannot decode %zu bytes: more than 2 GB", size);
        return false;
    }
    return decode(data, size, "a picture of " + std::to_string(size) + " bytes",
                  "cannot decode " + std::to_string(size) + " bytes", "");
}

bool Image::decode(const uint8_t* data, size_t size, const std::string& what, const std::string& failure,
                   const std::string& type) {
    if (!headerFits(data, size, what, failure)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* decoded = rw ? IMG_LoadTyped_RW(rw, 1, type.empty() ? nullptr : type.c_str()) : nullptr;
    if (!decoded) {
        log("Image: %s: %s", failure.c_str(), IMG_GetError());
        return false;
    }
    const bool fits = fitsLargestTexture(decoded->w, decoded->h, what);
    const bool ok = fits && copySurface(decoded, width_, height_, pixels_);
    SDL_FreeSurface(decoded);
    if (!ok) {
        *this = Image();
        if (fits) log("Image: cannot convert %s: %s", what.c_str(), SDL_GetError());
    }
    return ok;
}

void Image::setLargestTextureSize(int width, int height) {
    largestWidth = clampSide(width);
    largestHeight = clampSide(height);
}

int Image::getLargestTextureWidth() {
    return largestWidth;
}

int Image::getLargestTextureHeight() {
    return largestHeight;
}

bool Image::savePNG(const std::string& fullPath, bool withAlpha) const {
    if (empty()) {
        log("Image: nothing to save to \"%s\"", fullPath.c_str());
        return false;
    }
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_,
                                                           height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) {
        log("Image: cannot save \"%s\": %s", fullPath.c_str(), SDL_GetError());
        return false;
    }
    SDL_Surface* out = rgba;
    if (!withAlpha) out = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
    int rc = out ? IMG_SavePNG(out, fullPath.c_str()) : -1;
    if (rc != 0) log("Image: cannot save \"%s\": %s", fullPath.c_str(), IMG_GetError());
    if (out && out != rgba) SDL_FreeSurface(out);
    SDL_FreeSurface(rgba);
    return rc == 0;
}

void Image::premultiply() {
    if (premultiplied_) return;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        if (a == 255) continue;
        for (int k = 0; k < 3; ++k) pixels_[i + k] = static_cast<uint8_t>((pixels_[i + k] * a + 127) / 255);
    }
    premultiplied_ = true;
}

void Image::unpremultiply() {
    if (!premultiplied_) return;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        if (a == 255 || a == 0) continue;
        for (int k = 0; k < 3; ++k)
            pixels_[i + k] = static_cast<uint8_t>(std::min(255u, (pixels_[i + k] * 255u + a / 2) / a));
    }
    premultiplied_ = false;
}

void Image::flipVertically() {
    size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> tmp(row);
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels_.data() + top * row;
        uint8_t* b = pixels_.data() + bottom * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color4B color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

}  // namespace eng
