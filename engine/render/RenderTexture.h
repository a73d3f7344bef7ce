#pragma once
// Drawing into a texture: begin (optionally clearing), visit nodes, end; the texture then holds what was
// drawn and lives on with whoever holds it (sprites), after the render texture itself is gone.
//
// Orientation: the texture stores rows bottom-up. Points (0, 0) of the render texture land in the
// texture's row 0, which a sprite shows at its top edge, so a sprite made directly on getTexture() shows
// the content mirrored vertically (getSprite() is flipped back and shows it upright). Saved files and
// newImage() are upright.
//
// All render textures draw through one offscreen software renderer, whatever renderer shows the frames,
// so the pixels they produce are the same in a window and headless. Pixel size = points x the content
// scale factor at creation.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

struct SDL_Texture;

namespace eng {

class Node;
class Sprite;

class RenderTexture : public Ref {
public:
    /// `width` x `height` points of 32-bit RGBA, transparent at first. Null (logged) below one pixel.
    static RenderTexture* create(int width, int height);
    bool init(int width, int height);
    ~RenderTexture() override;

    /// Starts drawing over the present content.
    void begin();
    /// Starts drawing on a surface cleared to `clear`.
    void beginWithClear(const Color4F& clear);
    /// Draws `node` with its subtree at the node's own transform, as if its parent sat at the origin,
    /// whether or not it is on stage. Only between begin and end.
    void visit(Node* node);
    /// Ends drawing; the texture now holds the result.
    void end();
    bool isDrawing() const { return drawing_; }

    /// The texture drawn into (rows bottom-up).
    Texture* getTexture() const { return texture_.get(); }
    /// A sprite on the texture, flipped so that it shows the content upright.
    Sprite* getSprite() const { return sprite_.get(); }
    /// Size in points.
    Size getContentSize() const { return texture_ ? texture_->getContentSize() : Size(); }

    /// An upright copy of the pixels (row 0 at the top).
    Image newImage() const;
    /// Writes the pixels upright as PNG (RGBA, or RGB without alpha) to `fileName` in the writable path
    /// (a full path is used as it is), overwriting, before returning. False (logged) on failure.
    bool saveToFile(const std::string& fileName, bool withAlpha = true) const;

private:
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    SDL_Texture* target_ = nullptr;
    float scale_ = 1;
    bool drawing_ = false;
};

}  // namespace eng
