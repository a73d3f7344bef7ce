/*
 * Fills a rectangle with one colour, which is stored split over the node's own colour and opacity,
 * so later setColor and setOpacity calls change the fill.
 */
#include "engine/sprite/LayerColor.h"

namespace eng {

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init(const Color4B& color) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!init(color)) return false;
    setContentSize(Size(width, height));
    return true;
}

Color4B LayerColor::getColor4B() const {
    Color3B c = getColor();
    return Color4B(c.r, c.g, c.b, getOpacity());
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Color3B c = getColor();
    // Cascading ancestors fade the quad, while getColor4B reports the own alpha only: opacity 128
    // under a cascading parent at 128 draws at about 64.
    renderer.drawColorQuad(toWorld, Rect(Vec2(), getContentSize()),
                           Color4B(c.r, c.g, c.b, getDisplayedOpacity()), blend_);
}

}  // namespace eng
