#pragma once
// The finish block: a tail step that ends on it wins the level; it then plays its check animation and
// a twinkle.
#include "ActorBlock.h"

namespace eng {
class Animate;
}

class ActorBlockFinish : public ActorBlock {
public:
    /// A new autoreleased finish block, or null.
    static ActorBlockFinish* create();

    ActorBlockFinish() = default;

    /// Releases the check animation, then destroys the block.
    void destroy() override;
    /// Makes the block's pictures and the check animation.
    void createSkin() override;
    bool init() override;

    /// The completion effect: the check animation, the sound and a twinkle beside the block.
    void animateFinish();

protected:
    /// The check animation (held), or null.
    eng::Animate* checkAnimate = nullptr;
};
