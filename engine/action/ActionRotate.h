#pragma once
// Rotations in degrees, clockwise.
#include "engine/action/PropertyAction.h"

namespace eng {

/// Turns from the rotation at start straight to `degrees` (no normalisation) and ends exactly on it.
class RotateTo : public PropertyAction<float> {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
};

/// Turns by `degrees` from the rotation at start.
class RotateBy : public PropertyAction<float> {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
};

}  // namespace eng
