/*
 * Moves nodes in two ways. MoveTo and MoveBy only hand a pair of position accessors to
 * PropertyAction, which reads the position at start and writes it on each update. BezierTo keeps
 * its own start point and evaluates the curve itself, so startWithTarget must run before update.
 */
#include "engine/action/ActionMove.h"

#include "engine/scene/Node.h"

namespace eng {

namespace {
Vec2 positionOf(const Node& node) {
    return node.getPosition();
}
void setPositionOf(Node& node, const Vec2& position) {
    node.setPosition(position);
}
}  // namespace

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    return initTo(duration, position, positionOf, setPositionOf);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    return initBy(duration, delta, positionOf, setPositionOf);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    config_ = config;
    return initWithDuration(duration);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

namespace {
// One axis of the curve; the four weights add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and
// 0.125, so 0, 0, 8, 8 gives 3 + 1 = 4.
float bezier(float p0, float c1, float c2, float e, float t) {
    float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * e;
}
}  // namespace

void BezierTo::update(float t) {
    if (!target_) return;
    // The end point is written as configured, so the final position does not depend on the
    // polynomial's arithmetic.
    if (t == 1.0f) {
        target_->setPosition(config_.endPosition);
        return;
    }
    target_->setPosition(
        bezier(start_.x, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t),
        bezier(start_.y, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t));
}

}  // namespace eng
