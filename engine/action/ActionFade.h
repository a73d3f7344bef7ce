#pragma once
// Opacity changes from the opacity at start (also on invisible nodes).
#include <cstdint>

#include "engine/action/PropertyAction.h"

namespace eng {

/// Fades to `opacity`; the value in between is rounded to the nearest step.
class FadeTo : public PropertyAction<float> {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
};

/// Fades to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
};

/// Fades to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
};

}  // namespace eng
