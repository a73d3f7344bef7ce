#pragma once
// The renderer on SDL2: every quad and triangle goes through SDL_RenderGeometry with the full affine
// transform (node to world, then the view's design-to-pixel mapping).
//
// It draws into a window (accelerated when the system offers it) or, headless, into a software surface
// made with SDL_CreateSoftwareRenderer. Blend functions map onto SDL custom blend modes where the backend
// composes them (OpenGL and the other accelerated backends); the software backend only knows SDL's fixed
// modes, so there textures are uploaded with straight alpha and each blend function takes the closest
// fixed mode:
//   (ONE or SRC_ALPHA, ONE_MINUS_SRC_ALPHA)  -> BLEND  (exact for premultiplied and straight textures)
//   (ONE or SRC_ALPHA, ONE)                  -> ADD
//   (DST_COLOR, ZERO), (ZERO, SRC_COLOR)     -> MOD
//   (DST_COLOR, ONE_MINUS_SRC_ALPHA)         -> MUL
//   (ONE, ZERO)                              -> NONE
//   anything else                            -> BLEND
// The software backend filters smoothly only quads that stay upright on the screen (moved, scaled,
// flipped); turned quads are sampled nearest-neighbour whatever the texture's filtering.
//
// In custom modes a source factor of ONE takes the draw colour (tint and opacity) premultiplied and any
// other takes it straight, so opacity fades alike under every function. The alpha channel composes
// "over" (ONE, ONE_MINUS_SRC_ALPHA) whenever the colour's destination factor is ONE_MINUS_SRC_ALPHA, so
// drawing into a transparent target leaves the coverage that the software backend's BLEND leaves; other
// functions use their colour factors for alpha too.
//
// What blending cannot change is not paid for. Under an "over" function (source ONE or SRC_ALPHA,
// destination ONE_MINUS_SRC_ALPHA) a quad of alpha 255, and of an opaque texture when it has one, gives
// its own colour whatever lies below, so it is drawn without blending; a colour of alpha 0 under "over" or
// an additive function (destination ONE) changes nothing and is not drawn, nor is anything that falls
// wholly outside the surface. The clear of a frame waits for the first drawing: when that is an opaque
// colour quad covering the whole surface, the clear takes the quad's colour and the quad is not drawn.
// The frame is the same to the pixel either way.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

class SdlRenderer : public Renderer, private Texture::Observer {
public:
    /// Draws into `window` (not owned). Null (logged) when SDL gives no renderer for it.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync = true);
    /// Draws into a software surface of `width` x `height` pixels owned by the renderer. Null (logged) for
    /// a size below 1 x 1 or when SDL fails.
    static std::unique_ptr<SdlRenderer> createHeadless(int width, int height);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Size in pixels of what is drawn into now (the frame, or the target while one is set).
    Size getFrameSize() const override;
    /// Starts as points = pixels with the origin at the bottom left.
    void setViewTransform(const AffineTransform& pointsToPixels) override { view_ = pointsToPixels; }
    AffineTransform getViewTransform() const override { return view_; }

    void beginFrame(const Color4F& clear) override;
    void endFrame() override;

    void drawColorQuad(const AffineTransform& toWorld, const Rect& rect, Color4B color,
                       BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED) override;
    void drawTexture(const AffineTransform& toWorld, Texture& texture, const TexQuad& quad, Color4B color,
                     BlendFunc blend) override;
    void drawTriangles(const AffineTransform& toWorld, const std::vector<Vec2>& triangles, Color4B color,
                       BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED) override;

    /// What the draw calls since the last beginFrame did.
    struct DrawCounts {
        int blended = 0;          // quads and triangle lists drawn with blending
        int unblended = 0;        // opaque ones drawn without it
        int skipped = 0;          // invisible ones (alpha 0, outside the surface) left out
        bool clearTaken = false;  // the frame's clear took the colour of a full-surface opaque quad
    };
    const DrawCounts& getDrawCounts() const { return counts_; }

    /// True for the software backend (fixed blend modes, nearest sampling).
    bool isSoftware() const { return software_; }
    /// Whether blend functions are composed exactly (custom blend modes).
    bool hasCustomBlendModes() const { return customBlend_; }

    /// An offscreen target of `width` x `height` pixels (transparent at first). Owned by the caller, to be
    /// freed with destroyTarget.
    SDL_Texture* createTarget(int width, int height);
    void destroyTarget(SDL_Texture* target);
    /// Sends drawing to `target` (null: back to the frame). The view transform is left alone.
    bool setTarget(SDL_Texture* target);

    /// The pixel at column x, row y (row 0 at the top) of what is drawn into now; call it before endFrame
    /// for a window (headless frames stay readable after it). Transparent black outside.
    Color4B readPixel(int x, int y) const;
    /// The pixel under a design point, through the view transform.
    Color4B readPixelAtPoint(Vec2 point) const;
    /// Everything drawn into now, rows from the top.
    Image readFrame() const;
    /// Writes readFrame() as an RGBA PNG file. False (logged) on failure.
    bool saveFrame(const std::string& fullPath) const;

    /// Native copies of textures held now (they go when their texture does).
    size_t getNativeTextureCount() const { return natives_.size(); }
    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    /// Whether a quad (corners bottom left, bottom right, top left, top right, on the surface) lays a
    /// whole-texel range of a `w` x `h` texture one texel to one pixel onto whole pixels, upright (flips
    /// allowed). Smooth filtering then samples every texel at its centre: such a quad is drawn nearest.
    static bool isTexelExact(const SDL_Vertex v[4], int w, int h);

private:
    struct Native {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        // The modes last given to SDL. Setting a scale mode is no mere flag: the OpenGL backend rebinds the
        // texture at once and resets its drawing state, so it is only asked for when it changes.
        SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
        int scaleMode = -1;
    };

    SdlRenderer() = default;
    bool setUp(SDL_Renderer* renderer);
    void textureDestroyed(uint64_t textureId) override;
    Native* nativeFor(Texture& texture);
    void drawSoftwareQuad(SDL_Texture* native, int w, int h, SDL_Vertex v[4]);
    SDL_BlendMode blendMode(BlendFunc blend) const;
    // The mode for a draw of `color` under `blend` (`opaqueSource`: the texels are opaque, or there are
    // none): none when blending cannot change the result.
    SDL_BlendMode drawMode(BlendFunc blend, Color4B color, bool opaqueSource) const;
    // Whether the draw of `color` under `blend`, covering the points `p` (frame pixels), shows nothing.
    bool isInvisible(BlendFunc blend, Color4B color, const SDL_Vertex* v, size_t count) const;
    void countDraw(SDL_BlendMode mode);
    // Does the clear that waits, if any (reading pixels needs it done, hence const).
    void flushClear() const;
    // Takes an opaque quad of `color` with these corners (frame pixels; bottom left, bottom right, top
    // left, top right) as the waiting clear when it covers the whole surface.
    bool takeAsClear(const Vec2 corners[4], Color4B color);
    SDL_Color vertexColor(Color4B color, bool premultiply) const;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless only
    SDL_Texture* target_ = nullptr;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    bool software_ = false;
    bool customBlend_ = false;
    mutable bool clearPending_ = false;
    SDL_Color clearColor_{0, 0, 0, 255};
    Size surfaceSize_;  // of what is drawn into now
    DrawCounts counts_;
    AffineTransform view_;
    std::unordered_map<uint64_t, Native> natives_;
};

}  // namespace eng
