/*
 * Draws quads and triangles through an SDL renderer that belongs to a window, or through a
 * software one on a surface it owns. Each draw maps its points to pixels, drops what cannot be
 * seen, carries out the waiting clear, picks a blend mode and hands the vertices to SDL. Engine
 * textures are copied to SDL textures on first use, kept by id and version, and freed when the
 * texture reports its end. Two facts found at setup, a software backend and support for custom
 * blend modes, decide whether colours are premultiplied and how textured quads are drawn.
 */
#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

namespace {

SDL_BlendFactor sdlFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::One:
            return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SrcAlpha:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcColor:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFactor::DstColor:
            return SDL_BLENDFACTOR_DST_COLOR;
    }
    return SDL_BLENDFACTOR_ONE;
}

// With OneMinusSrcAlpha as destination the alpha channel gets factors of its own, so that it adds
// up as coverage. With SrcAlpha on alpha too, a source of alpha 0.5 over an empty target would
// leave 0.25; with One it leaves 0.5.
SDL_BlendMode composeMode(BlendFunc blend) {
    SDL_BlendFactor src = sdlFactor(blend.src), dst = sdlFactor(blend.dst);
    SDL_BlendFactor srcA = src, dstA = dst;
    if (blend.dst == BlendFactor::OneMinusSrcAlpha) {
        srcA = SDL_BLENDFACTOR_ONE;
        dstA = SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    }
    return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, srcA, dstA, SDL_BLENDOPERATION_ADD);
}

// Picks a built-in mode for backends without custom ones. One and SrcAlpha count as the same
// source here because colours and texels are kept straight on such backends (see vertexColor and
// nativeFor), and the built-in modes multiply by alpha themselves. Pairs without a counterpart
// fall back to ordinary blending.
SDL_BlendMode fixedMode(BlendFunc blend) {
    using F = BlendFactor;
    bool srcOneOrAlpha = blend.src == F::One || blend.src == F::SrcAlpha;
    if (srcOneOrAlpha && blend.dst == F::OneMinusSrcAlpha) return SDL_BLENDMODE_BLEND;
    if (srcOneOrAlpha && blend.dst == F::One) return SDL_BLENDMODE_ADD;
    if ((blend.src == F::DstColor && blend.dst == F::Zero) ||
        (blend.src == F::Zero && blend.dst == F::SrcColor))
        return SDL_BLENDMODE_MOD;
    if (blend.src == F::DstColor && blend.dst == F::OneMinusSrcAlpha) return SDL_BLENDMODE_MUL;
    if (blend.src == F::One && blend.dst == F::Zero) return SDL_BLENDMODE_NONE;
    return SDL_BLENDMODE_BLEND;
}

using F = BlendFactor;

// Source ONE or SRC_ALPHA over ONE_MINUS_SRC_ALPHA: an opaque source gives itself.
bool isOver(BlendFunc blend) {
    return (blend.src == F::One || blend.src == F::SrcAlpha) && blend.dst == F::OneMinusSrcAlpha;
}

// A source of alpha 0 adds nothing under "over" and under an additive function.
bool addsNothingAtZeroAlpha(BlendFunc blend) {
    return (blend.src == F::One || blend.src == F::SrcAlpha) &&
           (blend.dst == F::OneMinusSrcAlpha || blend.dst == F::One);
}

bool isWhole(float value) {
    return std::floor(value) == value;
}

// Multiplies two channel values as fractions of 255, rounded to nearest: 200 and 128 give 25727 /
// 255 = 100. A factor of 255 leaves the other value unchanged.
uint8_t mul255(unsigned a, unsigned b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

}  // namespace

// Tries an accelerated renderer that can draw into textures, then the software one, then whatever
// SDL offers. Only the first try asks for vsync. The window stays the caller's; the SDL renderer
// belongs to the returned object.
std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    if (!window) {
        log("SdlRenderer: no window");
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) r = SDL_CreateRenderer(window, -1, 0);
    if (!r) {
        log("SdlRenderer: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    if (!out->setUp(r)) return nullptr;
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height) {
    if (width < 1 || height < 1) {
        log("SdlRenderer: bad surface size %dx%d", width, height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log("SdlRenderer: no %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        log("SdlRenderer: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    // Set before setUp, which asks getFrameSize for the size of this surface. From here on the
    // destructor frees it, so the failure path below needs no cleanup of its own.
    out->surface_ = surface;
    if (!out->setUp(r)) return nullptr;
    return out;
}

bool SdlRenderer::setUp(SDL_Renderer* renderer) {
    // Stored first, so that the destructor destroys the renderer whatever happens later.
    renderer_ = renderer;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // A window can end up with the software renderer as well, so this is asked of SDL and not
    // taken from the way the object was created.
    software_ =
        (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name && std::string(info.name) == "software");
    Image::setLargestTextureSize(info.max_texture_width, info.max_texture_height);
    // The backend tells whether it composes custom modes only when asked with one.
    SDL_BlendMode probe = composeMode(BlendFunc::ALPHA_PREMULTIPLIED);
    // Custom modes count as supported only if both plain drawing and a texture accept the probe,
    // hence the throwaway 1x1 texture below. The software backend is not asked and uses the
    // built-in modes.
    customBlend_ = !software_ && SDL_SetRenderDrawBlendMode(renderer_, probe) == 0;
    if (customBlend_) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        customBlend_ = t && SDL_SetTextureBlendMode(t, probe) == 0;
        if (t) SDL_DestroyTexture(t);
    }
    // Replaces the probe mode that the test above may have left set.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Size frame = getFrameSize();
    surfaceSize_ = frame;
    // One point per pixel with y turned over, until setViewTransform gives another mapping: on a
    // surface 600 high, y = 100 lands on pixel row 500.
    view_ = AffineTransform{1, 0, 0, -1, 0, frame.height};
    // From now on textureDestroyed is told of textures that go away; the destructor must undo
    // this, or the list would keep a dangling pointer.
    Texture::addObserver(this);
    return true;
}

// The order matters. Leaving the observer list first keeps callbacks away from a half-destroyed
// object. The textures go before the renderer, since SDL frees a renderer's textures with it and
// their handles would then be stale. The surface goes last, because the software renderer draws
// into it.
SdlRenderer::~SdlRenderer() {
    Texture::removeObserver(this);
    for (auto& [id, native] : natives_) SDL_DestroyTexture(native.texture);
    natives_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// The size of whatever is drawn into at the moment: a target comes before the headless surface,
// and that before the window's output.
Size SdlRenderer::getFrameSize() const {
    if (target_) return Size(static_cast<float>(targetWidth_), static_cast<float>(targetHeight_));
    if (surface_) return Size(static_cast<float>(surface_->w), static_cast<float>(surface_->h));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

// Only notes the clear. It is carried out by the first draw that shows, by endFrame, by a change
// of target or by reading pixels. Until then an opaque quad over the whole surface can take its
// place, which saves filling every pixel twice.
void SdlRenderer::beginFrame(const Color4F& clear) {
    Color4B c = toColor4B(clear);
    clearColor_ = SDL_Color{c.r, c.g, c.b, c.a};
    clearPending_ = true;
    counts_ = DrawCounts{};
    // Read anew each frame, since a window can change its size between frames; isInvisible and
    // takeAsClear compare against it.
    surfaceSize_ = getFrameSize();
}

// Does nothing unless a clear waits, so each path that draws or reads can call it freely. It is
// const because the reading methods, const themselves, need it too.
void SdlRenderer::flushClear() const {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
}

// Turns a quad that covers the whole surface into the waiting clear, with the quad's colour in
// place of the frame's. The caller has checked that a clear waits, so nothing has been drawn
// since, and that the colour is opaque and blended "over". The corners are in surface pixels. On
// false nothing has changed and the quad must be drawn normally.
bool SdlRenderer::takeAsClear(const Vec2 corners[4], Color4B color) {
    // Corners bottom left, bottom right, top left, top right: upright or a quarter turn on the surface.
    const Vec2 &bl = corners[0], &br = corners[1], &tl = corners[2], &tr = corners[3];
    // Exact comparison on purpose: a quad tilted even slightly fails both tests and is drawn as
    // triangles.
    const bool upright = bl.x == tl.x && br.x == tr.x && bl.y == br.y && tl.y == tr.y;
    const bool turned = bl.x == br.x && tl.x == tr.x && bl.y == tl.y && br.y == tr.y;
    if (!upright && !turned) return false;
    const float x0 = std::min(bl.x, tr.x), x1 = std::max(bl.x, tr.x);
    const float y0 = std::min(bl.y, tr.y), y1 = std::max(bl.y, tr.y);
    // On an 800x600 surface a quad from (-10, 0) to (810, 600) passes; one that starts at y = 1
    // leaves a row uncovered and does not.
    if (!(x0 <= 0 && y0 <= 0 && x1 >= surfaceSize_.width && y1 >= surfaceSize_.height)) return false;
    clearColor_ = SDL_Color{color.r, color.g, color.b, 255};
    flushClear();
    counts_.clearTaken = true;
    return true;
}

// An opaque source drawn "over" replaces what is beneath, so plain writing gives the same pixels
// without reading the target. The colour's alpha must be 255 as well, since a lower one would make
// opaque texels translucent.
SDL_BlendMode SdlRenderer::drawMode(BlendFunc blend, Color4B color, bool opaqueSource) const {
    if (opaqueSource && color.a == 255 && isOver(blend)) return SDL_BLENDMODE_NONE;
    return blendMode(blend);
}

// Tests the box around the vertices, not their exact shape, so a tilted quad near a corner may
// count as visible though no pixel of it shows. It can err only in that direction. `count` must be
// at least 1.
bool SdlRenderer::isInvisible(BlendFunc blend, Color4B color, const SDL_Vertex* v, size_t count) const {
    // Other blend functions can change the target even at alpha 0: a multiplying one still darkens
    // it by the colour channels.
    if (color.a == 0 && addsNothingAtZeroAlpha(blend)) return true;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    // Written so that a point that is not a number counts as visible.
    return x1 <= 0 || y1 <= 0 || x0 >= surfaceSize_.width || y0 >= surfaceSize_.height;
}

// True when each texel falls on one whole pixel. A 64x32 texture shown whole as 64x32 pixels at
// (10, 20) passes; at x = 10.5, or stretched to 128 pixels, it does not. Mirrored quads pass too,
// as only the sizes are compared. A rounding error in the inputs gives false, which merely keeps
// the smooth filter.
bool SdlRenderer::isTexelExact(const SDL_Vertex v[4], int w, int h) {
    const SDL_Vertex &bl = v[0], &br = v[1], &tl = v[2], &tr = v[3];
    const bool upright = bl.position.x == tl.position.x && br.position.x == tr.position.x &&
                         bl.position.y == br.position.y && tl.position.y == tr.position.y &&
                         bl.tex_coord.x == tl.tex_coord.x && br.tex_coord.x == tr.tex_coord.x &&
                         bl.tex_coord.y == br.tex_coord.y && tl.tex_coord.y == tr.tex_coord.y;
    if (!upright) return false;
    const float u0 = bl.tex_coord.x * static_cast<float>(w), u1 = br.tex_coord.x * static_cast<float>(w);
    const float t0 = bl.tex_coord.y * static_cast<float>(h), t1 = tl.tex_coord.y * static_cast<float>(h);
    const float across = br.position.x - bl.position.x, down = bl.position.y - tl.position.y;
    return isWhole(bl.position.x) && isWhole(bl.position.y) && isWhole(tr.position.x) &&
           isWhole(tr.position.y) && isWhole(u0) && isWhole(u1) && isWhole(t0) && isWhole(t1) &&
           std::fabs(across) == std::fabs(u1 - u0) && std::fabs(down) == std::fabs(t1 - t0) && across != 0 &&
           down != 0;
}

void SdlRenderer::countDraw(SDL_BlendMode mode) {
    if (mode == SDL_BLENDMODE_NONE)
        ++counts_.unblended;
    else
        ++counts_.blended;
}

void SdlRenderer::endFrame() {
    // A frame in which nothing was drawn must still show its clear colour.
    flushClear();
    // A surface or target has nothing to present. SDL may hold draw commands back in a queue, and
    // the flush makes it carry them out.
    if (target_ || surface_)
        SDL_RenderFlush(renderer_);
    else
        SDL_RenderPresent(renderer_);
}

SDL_BlendMode SdlRenderer::blendMode(BlendFunc blend) const {
    return customBlend_ ? composeMode(blend) : fixedMode(blend);
}

// Alpha stays as it is; only the colour channels are scaled. (255, 128, 0, 128) becomes (128, 64,
// 0, 128).
SDL_Color SdlRenderer::vertexColor(Color4B c, bool premultiply) const {
    if (!premultiply) return SDL_Color{c.r, c.g, c.b, c.a};
    return SDL_Color{mul255(c.r, c.a), mul255(c.g, c.a), mul255(c.b, c.a), c.a};
}

void SdlRenderer::drawColorQuad(const AffineTransform& toWorld, const Rect& rect, Color4B color,
                                BlendFunc blend) {
    Vec2 a(rect.getMinX(), rect.getMinY()), b(rect.getMaxX(), rect.getMinY());
    Vec2 c(rect.getMinX(), rect.getMaxY()), d(rect.getMaxX(), rect.getMaxY());
    // Worth trying only while a clear waits: once something has been drawn, clearing would wipe it
    // out.
    if (clearPending_ && color.a == 255 && isOver(blend)) {
        const AffineTransform m = view_.concat(toWorld);
        const Vec2 corners[4] = {m.apply(a), m.apply(b), m.apply(c), m.apply(d)};
        if (takeAsClear(corners, color)) return;
    }
    // The two triangles share the diagonal from bottom right to top left.
    drawTriangles(toWorld, {a, b, c, b, d, c}, color, blend);
}

void SdlRenderer::drawTriangles(const AffineTransform& toWorld, const std::vector<Vec2>& triangles,
                                Color4B color, BlendFunc blend) {
    if (triangles.size() < 3) return;
    AffineTransform m = view_.concat(toWorld);
    // A source factor of ONE reads the colour as premultiplied.
    SDL_Color col = vertexColor(color, customBlend_ && blend.src == BlendFactor::One);
    // Points left over after the last full triangle are dropped: 7 points give 6 vertices.
    std::vector<SDL_Vertex> verts(triangles.size() - triangles.size() % 3);
    for (size_t i = 0; i < verts.size(); ++i) {
        Vec2 p = m.apply(triangles[i]);
        verts[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, col, SDL_FPoint{0, 0}};
    }
    // Tested before flushClear, so that a draw nobody sees leaves the clear waiting for a later
    // quad that may take its place.
    if (isInvisible(blend, color, verts.data(), verts.size())) {
        ++counts_.skipped;
        return;
    }
    flushClear();
    // Without a texture the source is as opaque as its colour.
    const SDL_BlendMode mode = drawMode(blend, color, true);
    countDraw(mode);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void SdlRenderer::drawTexture(const AffineTransform& toWorld, Texture& texture, const TexQuad& quad,
                              Color4B color, BlendFunc blend) {
    AffineTransform m = view_.concat(toWorld);
    // A source factor of ONE reads the colour as premultiplied; the software backend blends straight-alpha
    // copies (see nativeFor) and needs it straight.
    SDL_Color col = vertexColor(color, customBlend_ && blend.src == BlendFactor::One);
    const TexVertex* corners[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    SDL_Vertex verts[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.apply(corners[i]->pos);
        verts[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, col, SDL_FPoint{corners[i]->uv.x, corners[i]->uv.y}};
    }
    // Comes before nativeFor, so a texture that is off the surface or fully faded is not uploaded.
    if (isInvisible(blend, color, verts, 4)) {
        ++counts_.skipped;
        return;
    }
    // May upload pixels. If that fails the quad is left out, and a waiting clear keeps waiting.
    Native* copy = nativeFor(texture);
    if (!copy) return;
    flushClear();
    SDL_Texture* native = copy->texture;
    // Asked after the upload, which tells whether the pixels still come from their file.
    const SDL_BlendMode mode = drawMode(blend, color, texture.isOpaque());
    countDraw(mode);
    // The mode and the filter last set are remembered with the copy, so SDL is called only when
    // they change.
    if (copy->blend != mode) {
        SDL_SetTextureBlendMode(native, mode);
        copy->blend = mode;
    }
    // One texel on one whole pixel samples each texel at its centre, where smooth filtering gives the texel
    // itself; nearest gives the same pixels and costs less on a software OpenGL. The software backend
    // copies such a quad as a plain blit anyway.
    const bool smooth = texture.isAntialiased() &&
                        (software_ || !isTexelExact(verts, texture.getPixelsWide(), texture.getPixelsHigh()));
    const SDL_ScaleMode scale = smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (copy->scaleMode != scale) {
        SDL_SetTextureScaleMode(native, scale);
        copy->scaleMode = scale;
    }
    // Indices into bl, br, tl, tr: the triangles bl-br-tl and br-tr-tl.
    static const int kIndices[6] = {0, 1, 2, 1, 3, 2};
    if (!software_) {
        SDL_RenderGeometry(renderer_, native, verts, 4, kIndices, 6);
        return;
    }
    drawSoftwareQuad(native, texture.getPixelsWide(), texture.getPixelsHigh(), verts);
}

// SDL's software triangle filler maps texture coordinates 0..1 onto the texels 0..n-1 of the triangle's
// texel range (the last texel shows only on the far edge), and its own merging of two triangles into a
// rectangle copy maps them the usual way. So on this backend:
//  - a quad upright on the screen with its texture upright too (every sprite that is only moved, scaled
//    or flipped) is copied as a rectangle, which samples exactly and honours smooth filtering;
//  - any other quad is drawn as two separate triangles (no merging) on a copy of the texture padded by one
//    clamped column and row, with the far texture coordinates moved one texel further, so each texel of
//    the wanted range covers an equal share.
void SdlRenderer::drawSoftwareQuad(SDL_Texture* native, int w, int h, SDL_Vertex v[4]) {
    const SDL_Vertex &bl = v[0], &br = v[1], &tl = v[2], &tr = v[3];
    // The part of the texture in use, whichever way round the corners run. A part without width or
    // height draws nothing.
    float umin = std::min({bl.tex_coord.x, br.tex_coord.x, tl.tex_coord.x, tr.tex_coord.x});
    float umax = std::max({bl.tex_coord.x, br.tex_coord.x, tl.tex_coord.x, tr.tex_coord.x});
    float vmin = std::min({bl.tex_coord.y, br.tex_coord.y, tl.tex_coord.y, tr.tex_coord.y});
    float vmax = std::max({bl.tex_coord.y, br.tex_coord.y, tl.tex_coord.y, tr.tex_coord.y});
    if (umax <= umin || vmax <= vmin) return;

    bool screenUpright = bl.position.x == tl.position.x && br.position.x == tr.position.x &&
                         bl.position.y == br.position.y && tl.position.y == tr.position.y;
    bool textureUpright = bl.tex_coord.x == tl.tex_coord.x && br.tex_coord.x == tr.tex_coord.x &&
                          bl.tex_coord.y == br.tex_coord.y && tl.tex_coord.y == tr.tex_coord.y;
    if (screenUpright && textureUpright) {
        // Texture coordinates are brought back to whole texels: 0.25 of 64 texels is 16. Rounding
        // absorbs float error, and taking the size as the difference of two rounded edges makes
        // neighbouring parts of a sheet meet without a gap or overlap.
        SDL_Rect src{static_cast<int>(std::lround(umin * w)), static_cast<int>(std::lround(vmin * h)), 0, 0};
        src.w = static_cast<int>(std::lround(umax * w)) - src.x;
        src.h = static_cast<int>(std::lround(vmax * h)) - src.y;
        float x0 = std::min(bl.position.x, br.position.x), x1 = std::max(bl.position.x, br.position.x);
        float y0 = std::min(bl.position.y, tl.position.y), y1 = std::max(bl.position.y, tl.position.y);
        if (src.w <= 0 || src.h <= 0 || x1 <= x0 || y1 <= y0) return;
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        // A source rectangle has no direction, so mirroring is found by comparing the coordinates
        // at opposite screen edges: u = 1 on the left and 0 on the right means a horizontal flip.
        // Screen y grows downwards, so the top edge is the one with the smaller y.
        const SDL_Vertex& left = bl.position.x <= br.position.x ? bl : br;
        const SDL_Vertex& right = bl.position.x <= br.position.x ? br : bl;
        const SDL_Vertex& top = bl.position.y <= tl.position.y ? bl : tl;
        const SDL_Vertex& bottom = bl.position.y <= tl.position.y ? tl : bl;
        int flip = SDL_FLIP_NONE;
        if (left.tex_coord.x > right.tex_coord.x) flip |= SDL_FLIP_HORIZONTAL;
        if (top.tex_coord.y > bottom.tex_coord.y) flip |= SDL_FLIP_VERTICAL;
        // A rectangle copy has no vertex colours, so the tint goes through the texture's
        // modulation. All four vertices carry the same colour, and any one of them would do.
        SDL_SetTextureColorMod(native, bl.color.r, bl.color.g, bl.color.b);
        SDL_SetTextureAlphaMod(native, bl.color.a);
        SDL_RenderCopyExF(renderer_, native, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        // Back to neutral, because this SDL texture is kept and drawn again, also by the triangle
        // path, where the tint sits in the vertices.
        SDL_SetTextureColorMod(native, 255, 255, 255);
        SDL_SetTextureAlphaMod(native, 255);
        return;
    }

    constexpr float kNudge = 1e-3f;  // keeps exact texel edges from rounding down
    float pw = static_cast<float>(w + 1), ph = static_cast<float>(h + 1);
    // Rewrites the caller's vertices in place. With 4 texels the padded width is 5: u = 0 becomes
    // 0.001 / 5, and u = 1 becomes 5.001 / 5, cut back to 1. For a part that ends at u = 0.5, the
    // far edge moves from texel 2 to 3.
    for (int i = 0; i < 4; ++i) {
        float u = v[i].tex_coord.x * w + (v[i].tex_coord.x == umax ? 1.0f : 0.0f) + kNudge;
        float t = v[i].tex_coord.y * h + (v[i].tex_coord.y == vmax ? 1.0f : 0.0f) + kNudge;
        v[i].tex_coord = SDL_FPoint{std::min(1.0f, u / pw), std::min(1.0f, t / ph)};
    }
    SDL_Vertex first[3] = {v[0], v[1], v[2]};
    SDL_Vertex second[3] = {v[1], v[3], v[2]};
    SDL_RenderGeometry(renderer_, native, first, 3, nullptr, 0);
    SDL_RenderGeometry(renderer_, native, second, 3, nullptr, 0);
}

// Returns the SDL copy of a texture, uploading it when there is none or its version is out of
// date; null (logged) when SDL refuses. The pointer leads into natives_ and is good only until
// textureDestroyed removes the entry.
SdlRenderer::Native* SdlRenderer::nativeFor(Texture& texture) {
    auto it = natives_.find(texture.getId());
    // The usual case. It returns without asking for the image, whose pixels were released after
    // the last upload.
    if (it != natives_.end() && it->second.version == texture.getVersion()) return &it->second;

    const Image& image = texture.getImage();
    int w = image.getWidth(), h = image.getHeight();
    // The software backend's copy has one more column and row (see drawSoftwareQuad).
    int nw = software_ ? w + 1 : w, nh = software_ ? h + 1 : h;
    // Only a texture not seen before gets a new SDL texture; a changed version is uploaded into
    // the one already held.
    if (it == natives_.end()) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, nw, nh);
        if (!t) {
            log("SdlRenderer: cannot make a %dx%d texture: %s", w, h, SDL_GetError());
            return nullptr;
        }
        it = natives_.emplace(texture.getId(), Native{t, texture.getVersion()}).first;
    }
    it->second.version = texture.getVersion();

    // ARGB8888 matches the frame surfaces, which keeps the software blitters on their fast paths. The
    // rows go up a band at a time, so an upload needs little memory beside the two copies.
    constexpr int kBandRows = 32;
    std::vector<uint32_t> argb(static_cast<size_t>(nw) * std::min(nh, kBandRows));
    // The built-in blend mode multiplies by alpha itself, so premultiplied texels would come out
    // too dark and are turned back to straight ones.
    bool unpremultiply = !customBlend_ && image.hasPremultipliedAlpha();
    // A 256x100 image on the software backend has a 257x101 copy, which goes up in bands of 32,
    // 32, 32 and 5 rows.
    for (int top = 0; top < nh; top += kBandRows) {
        const int rows = std::min(kBandRows, nh - top);
        for (int y = 0; y < rows; ++y) {
            // Clamping the row here and the column below repeats the last texel into the padding.
            // Without padding the clamps change nothing.
            const uint8_t* row = image.getData() + static_cast<size_t>(std::min(top + y, h - 1)) * w * 4;
            for (int x = 0; x < nw; ++x) {
                const uint8_t* src = row + static_cast<size_t>(std::min(x, w - 1)) * 4;
                unsigned r = src[0], g = src[1], b = src[2], a = src[3];
                // Alpha 0 holds no colour to recover and would divide by zero; 255 needs no
                // change. With alpha 128 a stored 64 becomes (16320 + 64) / 128 = 128. The cap
                // catches texels whose colour is larger than their alpha.
                if (unpremultiply && a != 0 && a != 255) {
                    r = std::min(255u, (r * 255u + a / 2) / a);
                    g = std::min(255u, (g * 255u + a / 2) / a);
                    b = std::min(255u, (b * 255u + a / 2) / a);
                }
                // ARGB8888 is defined on the 32-bit value, not on its bytes, so the shifts hold on
                // either byte order.
                argb[static_cast<size_t>(y) * nw + x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
        const SDL_Rect band{0, top, nw, rows};
        if (SDL_UpdateTexture(it->second.texture, &band, argb.data(), nw * 4) != 0) {
            log("SdlRenderer: cannot upload a %dx%d texture: %s", w, h, SDL_GetError());
            return nullptr;
        }
    }
    // This copy is the one drawn from now on.
    texture.releaseImage();
    return &it->second;
}

// Called by the texture's observer list. A texture never drawn by this renderer has no entry,
// which is fine.
void SdlRenderer::textureDestroyed(uint64_t textureId) {
    auto it = natives_.find(textureId);
    if (it == natives_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    natives_.erase(it);
}

// The target is not kept in natives_: whoever asks for it gives it back through destroyTarget. Its
// pixels are undefined until it is cleared or drawn over.
SDL_Texture* SdlRenderer::createTarget(int width, int height) {
    if (width < 1 || height < 1) {
        log("SdlRenderer: bad target size %dx%d", width, height);
        return nullptr;
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        log("SdlRenderer: cannot make a %dx%d target: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void SdlRenderer::destroyTarget(SDL_Texture* target) {
    if (!target) return;
    // A target still in use is left first, so that target_ does not point at a destroyed texture.
    if (target == target_) setTarget(nullptr);
    SDL_DestroyTexture(target);
}

// Null goes back to the window or the headless surface. If SDL refuses, the former target stays in
// use. The view transform is not touched, so the caller sets one that suits the new surface.
bool SdlRenderer::setTarget(SDL_Texture* target) {
    // A clear that waits belongs to what was drawn into until now.
    flushClear();
    if (SDL_SetRenderTarget(renderer_, target) != 0) {
        log("SdlRenderer: cannot draw into the target: %s", SDL_GetError());
        return false;
    }
    // These come before getFrameSize, which reads them; the new surfaceSize_ is what later draws
    // are tested against.
    target_ = target;
    targetWidth_ = targetHeight_ = 0;
    if (target) SDL_QueryTexture(target, nullptr, nullptr, &targetWidth_, &targetHeight_);
    surfaceSize_ = getFrameSize();
    return true;
}

// Counts from the top left corner with y down, in the target if one is set. Pixels outside, and
// failed reads, come back as transparent black.
Color4B SdlRenderer::readPixel(int x, int y) const {
    Size frame = getFrameSize();
    if (x < 0 || y < 0 || x >= static_cast<int>(frame.width) || y >= static_cast<int>(frame.height))
        return Color4B(0, 0, 0, 0);
    // The waiting clear is part of the picture; without it the pixels of before would be read.
    flushClear();
    uint8_t p[4] = {0, 0, 0, 0};
    SDL_Rect rect{x, y, 1, 1};
    // RGBA32 fixes the order of the bytes in memory, so p[0] is red on either byte order.
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, p, 4) != 0) return Color4B(0, 0, 0, 0);
    return Color4B(p[0], p[1], p[2], p[3]);
}

Color4B SdlRenderer::readPixelAtPoint(Vec2 point) const {
    Vec2 p = view_.apply(point);
    // floor, not a bare cast: -0.5 must become -1, which is outside, whereas a cast would give 0
    // and read the edge pixel. With the view from setUp on a surface 600 high, y = 0.5 maps to
    // 599.5 and so to the bottom row, 599.
    return readPixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// Row 0 of the image is the top row of the surface. The rows are packed without gaps, four bytes
// to a pixel, as the pitch passed below says.
Image SdlRenderer::readFrame() const {
    Size frame = getFrameSize();
    Image out(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (out.empty()) return out;
    flushClear();
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.getData(), out.getWidth() * 4) !=
        0)
        log("SdlRenderer: cannot read the frame: %s", SDL_GetError());
    return out;
}

bool SdlRenderer::saveFrame(const std::string& fullPath) const {
    return readFrame().savePNG(fullPath, true);
}

}  // namespace eng
