// Which quads lay texels one to one onto whole pixels: those are drawn with nearest filtering in a window,
// which gives the very pixels smooth filtering gives there. Any quad that is moved by a fraction of a
// pixel, scaled, turned or cut inside a texel must keep smooth filtering.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/SdlRenderer.h"

namespace {

struct Corners {
    float x0, y0, x1, y1;  // left, bottom, right, top on the surface (y grows downwards)
    float u0, v0, u1, v1;  // texture coordinates at the left/bottom and right/top
};

bool exact(const Corners& c, int w, int h) {
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex v[4] = {{{c.x0, c.y0}, white, {c.u0, c.v0}},
                             {{c.x1, c.y0}, white, {c.u1, c.v0}},
                             {{c.x0, c.y1}, white, {c.u0, c.v1}},
                             {{c.x1, c.y1}, white, {c.u1, c.v1}}};
    return eng::SdlRenderer::isTexelExact(v, w, h);
}

TEST(TexelExactTest, OnlyWholeTexelsOnWholePixelsOneToOne) {
    struct Case {
        const char* what;
        Corners corners;
        int w, h;
        bool exact;
    } cases[] = {
        {"a whole picture on whole pixels", {418, 622, 718, 578, 0, 1, 1, 0}, 300, 44, true},
        {"flipped across", {418, 622, 718, 578, 1, 1, 0, 0}, 300, 44, true},
        {"flipped up and down", {418, 622, 718, 578, 0, 0, 1, 1}, 300, 44, true},
        {"a sheet's frame at whole texels", {10, 40, 42, 8, 0.25f, 0.5f, 0.5f, 0.25f}, 128, 128, true},
        {"moved by a fraction up", {272, 426.271f, 872, 206.271f, 0, 1, 1, 0}, 600, 220, false},
        {"moved by a fraction across", {272.5f, 426, 872.5f, 206, 0, 1, 1, 0}, 600, 220, false},
        {"twice the size", {0, 88, 600, 0, 0, 1, 1, 0}, 300, 44, false},
        {"one pixel narrower", {418, 622, 717, 578, 0, 1, 1, 0}, 300, 44, false},
        {"a frame cut inside a texel", {10, 40, 42, 8, 0.251f, 0.5f, 0.501f, 0.25f}, 128, 128, false},
        {"nothing wide", {418, 622, 418, 578, 0, 1, 0, 0}, 300, 44, false},
    };
    for (const Case& c : cases) EXPECT_EQ(exact(c.corners, c.w, c.h), c.exact) << c.what;
}

TEST(TexelExactTest, AQuarterTurnKeepsSmoothFiltering) {
    const SDL_Color white{255, 255, 255, 255};
    // Bottom left, bottom right, top left, top right of a 44 x 300 picture turned onto 300 x 44 pixels.
    const SDL_Vertex v[4] = {{{418, 578}, white, {0, 1}},
                             {{418, 622}, white, {1, 1}},
                             {{718, 578}, white, {0, 0}},
                             {{718, 622}, white, {1, 0}}};
    EXPECT_FALSE(eng::SdlRenderer::isTexelExact(v, 44, 300));
}

}  // namespace
