#pragma once
// Decoded pixels in memory: 8-bit RGBA, rows from the top of the picture down, as PNG stores them.
//
// Pictures load with straight (not premultiplied) alpha; `premultiply` turns them into the premultiplied
// form the texture cache keeps. Saving writes the rows in the order they are held.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

class Image {
public:
    Image() = default;
    /// A picture of `width` x `height` pixels filled with `fill`.
    Image(int width, int height, Color4B fill = Color4B(0, 0, 0, 0));

    /// Decodes a PNG file (8-bit RGBA, RGB, grey or palette; anything else SDL_image reads is accepted
    /// too). Returns false (logged, the image left empty) when the file is missing, damaged or not a regular
    /// file, or when the picture is wider or higher than the largest texture; a PNG is measured by its
    /// header, and its chunks must lie whole inside the file, before any pixel is decoded.
    bool loadFile(const std::string& fullPath);
    /// Decodes an encoded picture held in memory, with the same rules.
    bool loadData(const uint8_t* data, size_t size);

    /// The largest texture the renderer takes, in pixels: pictures beyond it are not loaded. A side of 0 or
    /// less (a renderer that names no limit) or above 8192 counts as 8192, the default.
    static void setLargestTextureSize(int width, int height);
    static int getLargestTextureWidth();
    static int getLargestTextureHeight();

    /// Writes a PNG file: RGBA when `withAlpha`, RGB otherwise. Overwrites. False (logged) on failure.
    bool savePNG(const std::string& fullPath, bool withAlpha = true) const;

    /// Multiplies colour by alpha in every pixel (once: a premultiplied image is left as it is).
    void premultiply();
    /// Divides colour by alpha again (for drawing paths that only blend straight alpha).
    void unpremultiply();
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    /// Marks the pixels as premultiplied or not without changing them (for pixels read back from a
    /// drawing surface).
    void setPremultipliedAlpha(bool premultiplied) { premultiplied_ = premultiplied; }

    /// Reverses the order of the rows.
    void flipVertically();

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    /// The pixel at column x, row y (row 0 at the top); transparent black outside the picture.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);

    /// Rows of width*4 bytes (R, G, B, A), tightly packed.
    const uint8_t* getData() const { return pixels_.data(); }
    uint8_t* getData() { return pixels_.data(); }
    size_t getDataSize() const { return pixels_.size(); }

private:
    // Decodes `size` encoded bytes, naming them `what` in a refusal and `failure` when they cannot be
    // decoded; `type` is the decoder's hint ("" for none).
    bool decode(const uint8_t* data, size_t size, const std::string& what, const std::string& failure,
                const std::string& type);

    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    std::vector<uint8_t> pixels_;
};

}  // namespace eng
