#pragma once
// A layer filled with one colour.

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace zen {

/// A layer drawn as one solid rectangle of its content size, in its displayed colour and opacity.
class LayerColor : public Layer {
public:
    /// Transparent black over the design rectangle. Autoreleased; null on failure.
    static LayerColor* create();
    /// `color` (with alpha as opacity) over the design rectangle.
    static LayerColor* create(const Color4B& color);
    /// `color` over a `width` × `height` rectangle (design units).
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    /// Sets colour, opacity and size; subclasses call it from their own init.
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);

    /// Changes the width (design units).
    void changeWidth(float width);
    /// Changes the height (design units).
    void changeHeight(float height);
    /// Changes both.
    void changeWidthAndHeight(float width, float height);
    /// Colour and opacity together.
    Color4B getColor4B() const { return {displayedColor_, displayedOpacity_}; }
    /// How the rectangle mixes with what lies below (normal alpha blending by default).
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor();

private:
    BlendFunc blend_ = BlendFunc::normal();
};

} // namespace zen
