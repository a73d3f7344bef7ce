/*
 * Supplies PropertyAction with accessors for a node's rotation, so that the same stepping code
 * turns to an angle or by one.
 */
#include "engine/action/ActionRotate.h"

#include "engine/scene/Node.h"

namespace eng {

namespace {
float rotationOf(const Node& node) {
    return node.getRotation();
}
void setRotationOf(Node& node, const float& degrees) {
    node.setRotation(degrees);
}
}  // namespace

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    // The angle is taken literally: from 350 to 10 the node turns back through 340 degrees, not on
    // through 20.
    return initTo(duration, degrees, rotationOf, setRotationOf);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    return initBy(duration, degrees, rotationOf, setRotationOf);
}

}  // namespace eng
