/*
 * Draws one of the two scenes and lays a colour quad over it, both chosen from the progress kept
 * by TransitionScene.
 */
#include "engine/app/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    color_ = color;
    return TransitionScene::init(duration, scene);
}

uint8_t TransitionFade::getQuadAlpha() const {
    const float p = getProgress();
    // Rising over the first half, falling over the second.
    const float a = p < 0.5f ? p * 2 : 2 - p * 2;
    // Progress 0.25 and 0.75 both give 0.5 * 255 = 127.5, rounded to 128; at 0.5 the quad is
    // opaque with 255.
    return static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
}

void TransitionFade::draw(Renderer& renderer, const AffineTransform& toWorld) {
    // The scene changes at progress 0.5, where the opaque quad hides the switch.
    Scene* shown = getProgress() < 0.5f ? getOutScene() : getInScene();
    if (shown) shown->visit(renderer, toWorld);
    const Size size = Director::getInstance()->getWinSize();
    renderer.drawColorQuad(toWorld, Rect(0, 0, size.width, size.height),
                           Color4B(color_.r, color_.g, color_.b, getQuadAlpha()));
}

}  // namespace eng
