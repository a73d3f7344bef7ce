#pragma once
// Rotations in degrees, clockwise.
#include "engine/action/ActionInterval.h"

namespace eng {

/// Turns from the rotation at start straight to `degrees` (no normalisation) and ends exactly on it.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float start_ = 0;
    float end_ = 0;
};

/// Turns by `degrees` from the rotation at start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float start_ = 0;
    float delta_ = 0;
};

}  // namespace eng
