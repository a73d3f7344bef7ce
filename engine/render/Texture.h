#pragma once
// A 2D texture: its pixels, its size in pixels and in points, whether its colours are premultiplied by
// alpha, and its filtering.
//
// Each renderer uploads the pixels the first time it draws the texture (and again after they change), so
// textures can be made before any renderer exists and be drawn by several renderers (the window and the
// offscreen one behind render textures). A texture read from an image file lets go of its pixels once a
// renderer holds its own copy: nothing else reads them, and the file gives them again when somebody does
// (another renderer, getImage). Pixels made in memory (render textures, pictures drawn by code) stay.
// Row 0 of the pixels is the top edge of a sprite showing the whole texture.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/Image.h"

namespace eng {

class Texture : public Ref {
public:
    /// Told when a texture goes away, so that the native copies made of it can be dropped.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void textureDestroyed(uint64_t textureId) = 0;
    };
    static void addObserver(Observer* observer);
    static void removeObserver(Observer* observer);

    /// A texture on `image`; its content size in points is pixels / `contentScale`. Null for an empty
    /// image or a scale that is not positive.
    static Texture* createWithImage(Image image, float contentScale = 1.0f);
    bool init(Image image, float contentScale);

    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// Size in points.
    Size getContentSize() const { return contentSize_; }
    /// Pixels per point.
    float getContentScale() const { return contentScale_; }

    bool hasPremultipliedAlpha() const { return premultiplied_; }
    /// Whether every pixel has alpha 255, decided when the pixels are set: drawn at full opacity under an
    /// "over" blend such a texture covers what lies below, so renderers may draw it without blending.
    bool isOpaque() const { return opaque_; }

    /// Smooth (linear) filtering, the default.
    void setAntiAliasTexParameters() { antialiased_ = true; }
    /// Aliased (nearest) filtering.
    void setAliasTexParameters() { antialiased_ = false; }
    bool isAntialiased() const { return antialiased_; }

    /// The pixels (rows from the top edge down), read again from the source file if they were let go.
    const Image& getImage() const;
    /// Replaces the pixels (same size in pixels); renderers upload them again before the next draw. They
    /// are the texture's own from then on: the source file no longer gives them.
    void updateImage(Image image);

    /// The image file the pixels came from (premultiplied as they are now when read again). Set by the
    /// texture cache.
    void setSourceFile(const std::string& fullPath) { sourceFile_ = fullPath; }
    const std::string& getSourceFile() const { return sourceFile_; }
    /// Lets go of the pixels in memory when the source file can give them again; does nothing for a
    /// texture without one. Renderers call it once they hold their own copy.
    void releaseImage();
    /// Whether the pixels are in memory now.
    bool hasImageInMemory() const { return !image_.empty(); }

    /// Unique for the life of the program (never reused, unlike addresses).
    uint64_t getId() const { return id_; }
    /// Counts changes of the pixels.
    uint32_t getVersion() const { return version_; }

private:
    // Empty while let go; getImage reads it again (and forgets a source file that fails it).
    mutable Image image_;
    mutable std::string sourceFile_;
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    mutable bool opaque_ = false;  // cleared when a let-go file no longer gives its pixels
    Size contentSize_;
    float contentScale_ = 1.0f;
    bool antialiased_ = true;
    uint64_t id_ = 0;
    uint32_t version_ = 0;
};

}  // namespace eng
