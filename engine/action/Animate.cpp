#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/sprite/Sprite.h"

namespace eng {

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    return createAutoreleased<Animation>(frames, delayPerUnit);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    for (SpriteFrame* frame : frames) frames_.pushBack(frame);
    delay_ = std::max(0.0f, delayPerUnit);
    return true;
}

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return false;
    }
    animation_ = animation;
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
}

void Animate::update(float t) {
    const RefVector<SpriteFrame>& frames = animation_->getFrames();
    int count = static_cast<int>(frames.size());
    if (count == 0) return;
    // Frame k from k x delay: t x count counts delays. The small allowance keeps a time that lands on a
    // frame boundary through float rounding from showing the frame before.
    int index = static_cast<int>(std::floor(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(count) + 1e-4f));
    index = std::clamp(index, 0, count - 1);
    if (index == shown_) return;
    shown_ = index;
    if (auto* sprite = dynamic_cast<Sprite*>(getTarget()))
        sprite->setSpriteFrame(frames.at(static_cast<size_t>(index)));
}

}  // namespace eng
