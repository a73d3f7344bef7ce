#pragma once
// A 2D texture: its pixels, its size in pixels and in points, whether its colours are premultiplied by
// alpha, and its filtering.
//
// The pixels stay in memory with the texture; each renderer uploads them the first time it draws the
// texture (and again after they change), so textures can be made before any renderer exists and be drawn
// by several renderers (the window and the offscreen one behind render textures). Row 0 of the pixels is
// the top edge of a sprite showing the whole texture.
#include <cstdint>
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

    int getPixelsWide() const { return image_.getWidth(); }
    int getPixelsHigh() const { return image_.getHeight(); }
    /// Size in points.
    Size getContentSize() const { return contentSize_; }
    /// Pixels per point.
    float getContentScale() const { return contentScale_; }

    bool hasPremultipliedAlpha() const { return image_.hasPremultipliedAlpha(); }

    /// Smooth (linear) filtering, the default.
    void setAntiAliasTexParameters() { antialiased_ = true; }
    /// Aliased (nearest) filtering.
    void setAliasTexParameters() { antialiased_ = false; }
    bool isAntialiased() const { return antialiased_; }

    /// The pixels (rows from the top edge down).
    const Image& getImage() const { return image_; }
    /// Replaces the pixels (same size in pixels); renderers upload them again before the next draw.
    void updateImage(Image image);

    /// Unique for the life of the program (never reused, unlike addresses).
    uint64_t getId() const { return id_; }
    /// Counts changes of the pixels.
    uint32_t getVersion() const { return version_; }

private:
    Image image_;
    Size contentSize_;
    float contentScale_ = 1.0f;
    bool antialiased_ = true;
    uint64_t id_ = 0;
    uint32_t version_ = 0;
};

}  // namespace eng
