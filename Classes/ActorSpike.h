#pragma once
// A spike on a block face: it extends on every fourth block tick (shifted by its phase) and retracts on
// the next one. Only an extended spike has an active body, so only then does it cut a larva leg.
#include <cstdint>

#include "ActorBase.h"

namespace eng {
class Animate;
}

class ActorSpike : public ActorBase {
public:
    /// A new autoreleased spike, or null.
    static ActorSpike* create();

    ActorSpike() = default;

    /// Releases both animations, then destroys the actor.
    void destroy() override;
    /// Makes the pictures and the extend and retract animations.
    void createSkin() override;
    bool init() override;

    /// Sets the phase: the ticks on which the spike extends.
    void setupShowTime(int32_t phase);
    /// Level start: extended for phase 0, else retracted with the body inactive; counting starts at 1.
    void initSpike();
    /// One block tick: extends 0.2 s later on the spike's ticks, retracts at once on the others.
    void applySpike();
    /// Extends the spike; its body becomes active 0.1 s later. Nothing when it is extended.
    void showSpike();
    /// Retracts the spike; its body becomes inactive 0.1 s later. Nothing when it is retracted.
    void hideSpike();
    /// Freeze for the thunderbolt item: an extended spike looks retracted and goes inactive.
    void holdSpike();
    /// End of the freeze: an extended spike comes back.
    void restoreSpike();

protected:
    /// Runs `animate` on the skin (when both exist); the body is enabled or disabled 0.1 s later.
    void animateAndEnableBody(eng::Animate* animate, bool enabled);

    bool isShown = false;
    /// Block ticks seen, from 1.
    int32_t moveCount = 0;
    int32_t showTime = 0;
    /// Frames 10 to 1: extend (held).
    eng::Animate* showAnimate = nullptr;
    /// Frames 1 to 10: retract (held).
    eng::Animate* hideAnimate = nullptr;
};
