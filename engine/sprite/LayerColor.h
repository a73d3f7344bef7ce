#pragma once
// A layer filled with one colour: by default the size of the window; its opacity is the colour's alpha.
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace eng {

class LayerColor : public Layer {
public:
    /// Transparent black over the window.
    static LayerColor* create();
    /// `color` over the window.
    static LayerColor* create(const Color4B& color);
    /// `color` over `width` x `height` points.
    static LayerColor* create(const Color4B& color, float width, float height);

    using Layer::init;
    virtual bool init(const Color4B& color);
    virtual bool init(const Color4B& color, float width, float height);

    /// The fill colour with the layer's own opacity as alpha.
    Color4B getColor4B() const;

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace eng
