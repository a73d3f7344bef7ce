/*
 * Expresses fades as a float property animation, with two accessors bridging to the node's 8-bit
 * opacity.
 */
#include "engine/action/ActionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
// Opacity runs as a float between the whole steps a node keeps.
float opacityOf(const Node& node) {
    return node.getOpacity();
}
void setOpacityOf(Node& node, const float& opacity) {
    // Eased progress can overshoot, and converting an out-of-range float to uint8_t is undefined,
    // so the clamp must precede the cast: 127.5 becomes 128, 300 becomes 255.
    node.setOpacity(static_cast<uint8_t>(std::clamp(std::round(opacity), 0.0f, 255.0f)));
}
}  // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    return initTo(duration, opacity, opacityOf, setOpacityOf);
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration);
}

}  // namespace eng
