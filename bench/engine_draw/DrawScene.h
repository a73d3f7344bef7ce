#pragma once
// The scene the drawing benchmarks draw: many sprites of one round, soft-edged picture at content scale 2,
// placed (and, when asked, turned) by a small fixed generator, so that every run draws the same frame.
#include <cmath>
#include <cstdint>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace drawbench {

/// Design size of the scenes (568 x 320 points on a 1136 x 640 frame, as on the reference phone).
constexpr float DESIGN_W = 568;
constexpr float DESIGN_H = 320;

struct Lcg {
    uint32_t state = 12345;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1 << 24);
    }
};

/// A round-ish picture of `points` x `points` at content scale 2, with a soft transparent edge.
inline eng::Texture* ball(int points) {
    int px = points * 2;
    eng::Image image(px, px);
    float r = px / 2.0f;
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy);
            uint8_t a = d < r - 2 ? 255 : d < r ? static_cast<uint8_t>(255 * (r - d) / 2) : 0;
            image.setPixel(
                x, y,
                eng::Color4B(static_cast<uint8_t>(x * 255 / px), 200, static_cast<uint8_t>(y * 255 / px), a));
        }
    image.premultiply();
    return eng::Texture::createWithImage(image, 2);
}

/// Adds `count` sprites of `texture` to `scene` at places across the design size, turned when asked.
inline void addSprites(eng::Scene* scene, eng::Texture* texture, int count, bool turned) {
    Lcg rng;
    for (int i = 0; i < count; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(texture);
        s->setPosition(rng.next() * DESIGN_W, rng.next() * DESIGN_H);
        if (turned) s->setRotation(rng.next() * 360);
        scene->addChild(s);
    }
}

}  // namespace drawbench
