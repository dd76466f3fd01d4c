/*
 * Shows text as a single textured quad whose picture comes from TextRasterizer. Changing the text,
 * font, size, box or alignment runs rerender(), which redraws the picture and updates the content
 * size. draw() only places that picture inside the box and tints it, so colour and opacity changes
 * need no new rasterizing.
 */
#include "engine/scene/LabelTrueType.h"

#include "engine/base/Log.h"

namespace zen {

LabelTrueType* LabelTrueType::create(const std::string& text, const std::string& fontName, float fontSize)
{
    return create(text, fontName, fontSize, Size(), TextAlign::Left);
}

LabelTrueType* LabelTrueType::create(const std::string& text, const std::string& fontName, float fontSize,
                                     const Size& dimensions, TextAlign align)
{
    auto* l = new LabelTrueType();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->setAnchorPoint(Vec2{0.5f, 0.5f});
    l->text_ = text;
    l->fontName_ = fontName;
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->align_ = align;
    // Runs once all the fields it reads are set. The label is not yet autoreleased, so a failure
    // can delete it directly.
    if (!l->rerender()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LabelTrueType::rerender()
{
    // The fraction is dropped: a width of 120.7 wraps at 120 pixels, and 0 means no wrapping.
    const int wrap = dimensions_.width > 0.f ? static_cast<int>(dimensions_.width) : 0;
    Image image;
    if (!TextRasterizer::instance().render(text_, fontName_, fontSize_, wrap, align_, image))
        return false;
    // A label created with empty text has no texture yet and is still valid. Once a texture exists
    // it is kept and given the new image, even an empty one, so pointers from getTexture() stay
    // current.
    if (!texture_) {
        if (!image.empty())
            texture_ = Texture2D::createWithImage(std::move(image));
    } else {
        texture_->setImage(std::move(image));
    }
    const Size text = getTextSize();
    // Each side is decided on its own: a box of 200 × 0 around text of 80 × 20 gives a content
    // size of 200 × 20.
    setContentSize(Size(dimensions_.width > 0.f ? dimensions_.width : text.width,
                        dimensions_.height > 0.f ? dimensions_.height : text.height));
    return true;
}

bool LabelTrueType::setString(const std::string& text)
{
    if (text == text_)
        return true;
    std::string old = std::move(text_);
    text_ = text;
    // A failed rerender() returns before touching the texture or content size, so putting the old
    // text back is enough to match the picture still shown.
    if (!rerender()) {
        text_ = std::move(old);
        return false;
    }
    return true;
}

void LabelTrueType::setFontName(const std::string& name)
{
    if (name != fontName_) {
        fontName_ = name;
        rerender();
    }
}

void LabelTrueType::setFontSize(float size)
{
    if (size != fontSize_) {
        fontSize_ = size;
        rerender();
    }
}

void LabelTrueType::setDimensions(const Size& dimensions)
{
    if (dimensions != dimensions_) {
        dimensions_ = dimensions;
        rerender();
    }
}

void LabelTrueType::setHorizontalAlignment(TextAlign align)
{
    if (align != align_) {
        align_ = align;
        rerender();
    }
}

Size LabelTrueType::getTextSize() const
{
    return texture_ ? texture_->getContentSize() : Size();
}

void LabelTrueType::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    // The texture can exist with an empty image after the text was changed to "".
    if (!texture_ || texture_->getImage().empty())
        return;
    const Size text = getTextSize();
    const Size& box = getContentSize();
    // Inside a wider box the text block sits by its alignment; it always hangs from the top.
    float x = 0.f;
    // For text 80 wide in a box of 200, centring gives x = 60 and right alignment x = 120. Without
    // a set width the box equals the text and x is 0.
    if (align_ == TextAlign::Center)
        x = (box.width - text.width) * 0.5f;
    else if (align_ == TextAlign::Right)
        x = box.width - text.width;
    // With y pointing up, a box 50 high and text 20 high give y = 30, so the text's top edge meets
    // the box's. Text taller than the box makes y negative and hangs out below.
    const float y = box.height - text.height;
    const Color4B color{getDisplayedColor(), getDisplayedOpacity()};
    Quad q;
    q.bl = Vertex{nodeToWorld.apply(Vec2{x, y}), {0.f, 1.f}, color};
    q.br = Vertex{nodeToWorld.apply(Vec2{x + text.width, y}), {1.f, 1.f}, color};
    q.tl = Vertex{nodeToWorld.apply(Vec2{x, y + text.height}), {0.f, 0.f}, color};
    q.tr = Vertex{nodeToWorld.apply(Vec2{x + text.width, y + text.height}), {1.f, 0.f}, color};
    renderer.drawQuad(texture_->view(), q, blend_);
}

} // namespace zen
