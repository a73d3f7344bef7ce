#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

namespace {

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
    SDL_Surface* decoded = IMG_Load(fullPath.c_str());
    if (!decoded) {
        log("Image: cannot read \"%s\": %s", fullPath.c_str(), IMG_GetError());
        return false;
    }
    bool ok = copySurface(decoded, width_, height_, pixels_);
    SDL_FreeSurface(decoded);
    if (!ok) {
        *this = Image();
        log("Image: cannot convert \"%s\": %s", fullPath.c_str(), SDL_GetError());
    }
    return ok;
}

bool Image::loadData(const uint8_t* data, size_t size) {
    *this = Image();
    if (!data || size == 0) {
        log("Image: no data to decode");
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        log("Image: cannot decode %zu bytes: %s", size, IMG_GetError());
        return false;
    }
    bool ok = copySurface(decoded, width_, height_, pixels_);
    SDL_FreeSurface(decoded);
    if (!ok) *this = Image();
    return ok;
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
