#pragma once
// Fades the outgoing scene into a colour during the first half of the duration, then the incoming scene
// out of it during the second half. Drawn as the outgoing scene under a colour quad of rising alpha,
// then the incoming scene under a quad of falling alpha.
#include "engine/app/TransitionScene.h"

namespace eng {

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    bool init(float duration, Scene* scene, const Color3B& color);

    const Color3B& getFadeColor() const { return color_; }
    /// The alpha of the colour quad at the current progress.
    uint8_t getQuadAlpha() const;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    Color3B color_;
};

}  // namespace eng
