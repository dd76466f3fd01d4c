/*
 * Builds and draws a layer that is one flat rectangle. The creation and init overloads end in
 * initWithColor with a width and height, which splits the colour into the node's colour and
 * opacity. Those run through the parent cascade, and draw uses the displayed results. Overloads
 * without a size read the Director's window size at the time of the call.
 */
#include "engine/scene/LayerColor.h"

#include "engine/core/Director.h"

namespace zen {

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create()
{
    return create(Color4B{0, 0, 0, 0});
}

LayerColor* LayerColor::create(const Color4B& color)
{
    const Size& win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    LayerColor* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init()
{
    const Size& win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B{0, 0, 0, 0}, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color)
{
    const Size& win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init())
        return false;
    // Kept as two node properties, so that a cascading parent can tint or fade them apart: {255,
    // 0, 0, 128} becomes pure red at opacity 128.
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size{width, height});
    return true;
}

void LayerColor::changeWidth(float width)
{
    setContentSize(Size{width, contentSize_.height});
}

void LayerColor::changeHeight(float height)
{
    setContentSize(Size{contentSize_.width, height});
}

void LayerColor::changeWidthAndHeight(float width, float height)
{
    setContentSize(Size{width, height});
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    // A transparent rectangle blended by its alpha leaves no trace; skip it.
    if ((displayedOpacity_ == 0 && blend_.src == kBlendSrcAlpha) || contentSize_.width <= 0.f ||
        contentSize_.height <= 0.f)
        return;
    const float w = contentSize_.width, h = contentSize_.height;
    // The corners go in as origin, far x, far y, opposite corner, not around the edge.
    // Transforming them one by one keeps a rotated layer's shape.
    renderer.drawSolidQuad(nodeToWorld.apply(Vec2{0.f, 0.f}), nodeToWorld.apply(Vec2{w, 0.f}),
                           nodeToWorld.apply(Vec2{0.f, h}), nodeToWorld.apply(Vec2{w, h}), getColor4B(), blend_);
}

} // namespace zen
