/*
 * Animates both scale factors of a node as one Vec2 through PropertyAction, so they share a start,
 * a duration and each write.
 */
#include "engine/action/ActionScale.h"

#include "engine/scene/Node.h"

namespace eng {

namespace {
// The two factors travel as the components of a point.
Vec2 scaleOf(const Node& node) {
    return Vec2(node.getScaleX(), node.getScaleY());
}
void setScaleOf(Node& node, const Vec2& scale) {
    node.setScale(scale.x, scale.y);
}
}  // namespace

ScaleTo* ScaleTo::create(float duration, float scale) {
    // One factor becomes two equal targets, so unequal starting factors such as 1 and 3 both end
    // on it.
    return createAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    return initTo(duration, Vec2(scaleX, scaleY), scaleOf, setScaleOf);
}

}  // namespace eng
