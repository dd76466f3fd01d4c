/*
 * Shows a rectangle of a texture as one quad, kept in the node's own space and transformed to the
 * world only when drawn. The factories end in initWithTexture or initWithSpriteFrame, and changes
 * of texture, rectangle or flip rebuild the quad through updateQuad, so draw only moves corners
 * and fills in the colour. frame_ names the sprite frame on show and is cleared when a different
 * texture or a rectangle is set directly.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace zen {

namespace {

Rect wholePicture(const Texture2D* t)
{
    return t ? Rect(0.f, 0.f, static_cast<float>(t->getPixelWidth()), static_cast<float>(t->getPixelHeight())) : Rect();
}

template <class Init>
Sprite* build(Sprite* s, Init&& init)
{
    // On success the new object goes to the autorelease pool, so a caller that wants to keep it
    // must retain it or hand it to an owner. A failed init deletes it at once.
    if (init(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

} // namespace

Sprite* Sprite::create()
{
    return build(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& name)
{
    Texture2D* t = TextureCache::instance().addImage(name);
    if (!t)
        return nullptr;
    return createWithTexture(t);
}

Sprite* Sprite::create(const std::string& name, const Rect& rect)
{
    Texture2D* t = TextureCache::instance().addImage(name);
    if (!t)
        return nullptr;
    return createWithTexture(t, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return createWithTexture(texture, wholePicture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!texture) {
        log("Cannot make a sprite without a texture.");
        return nullptr;
    }
    return build(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("Cannot make a sprite without a sprite frame.");
        return nullptr;
    }
    return build(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrame(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool Sprite::init()
{
    // A sprite without a texture has an empty rectangle and draws nothing; the first setTexture
    // then gives it the whole picture.
    return initWithTexture(nullptr, Rect());
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!Node::init())
        return false;
    // Sprites place themselves by their centre unless told otherwise.
    setAnchorPoint(Vec2{0.5f, 0.5f});
    // The texture is set before the rectangle, because updateQuad divides by its pixel size.
    texture_ = texture;
    frame_ = nullptr;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect()))
        return false;
    // The init above used the bare rectangle as content size; this replaces it with the untrimmed
    // size and adds the trim offset.
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture)
{
    // Read before the assignment below. Replacing an existing texture keeps the pixel rectangle
    // and only recomputes the texture coordinates.
    bool hadNone = !texture_;
    if (texture != texture_.get())
        frame_ = nullptr; // the frame no longer describes what is shown
    texture_ = texture;
    if (hadNone && texture)
        setTextureRect(wholePicture(texture));
    else
        updateQuad();
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, Vec2{}, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, const Vec2& offset, const Size& untrimmedSize)
{
    rect_ = rect;
    trimOffset_ = offset;
    frame_ = nullptr;
    setContentSize(untrimmedSize);
    updateQuad();
}

void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    if (!frame)
        return;
    // setTextureRect clears frame_, which may hold the last reference to this very frame; without
    // this one it could be destroyed before it is stored again below.
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect(), frame->getOffset(), frame->getOriginalSize());
    frame_ = frame;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const
{
    // Compares texture and rectangle, not identity, so two frames covering the same area both
    // count as displayed.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::setFlipX(bool flip)
{
    if (flipX_ != flip) {
        flipX_ = flip;
        updateQuad();
    }
}

void Sprite::setFlipY(bool flip)
{
    if (flipY_ != flip) {
        flipY_ = flip;
        updateQuad();
    }
}

void Sprite::updateQuad()
{
    const Size& content = getContentSize();
    const float w = rect_.size.width, h = rect_.size.height;
    // The trimmed rectangle sits in the untrimmed content by its centre offset; a flip mirrors
    // that placement too, so trimmed frames stay where the artist put them.
    float ox = (content.width - w) * 0.5f + trimOffset_.x;
    float oy = (content.height - h) * 0.5f + trimOffset_.y;
    // A 60×40 rectangle in 100×80 content with offset (5, −10) starts at (25, 10); flipped in x it
    // starts at 100 − 25 − 60 = 15.
    if (flipX_)
        ox = content.width - ox - w;
    if (flipY_)
        oy = content.height - oy - h;
    offsetPosition_ = Vec2{ox, oy};

    float u0 = 0.f, u1 = 0.f, v0 = 0.f, v1 = 0.f;
    // Without a usable texture size the coordinates stay 0, which avoids dividing by zero.
    if (texture_ && texture_->getPixelWidth() > 0 && texture_->getPixelHeight() > 0) {
        const float tw = static_cast<float>(texture_->getPixelWidth());
        const float th = static_cast<float>(texture_->getPixelHeight());
        u0 = rect_.origin.x / tw;
        u1 = (rect_.origin.x + w) / tw;
        v0 = rect_.origin.y / th;       // top of the rectangle
        v1 = (rect_.origin.y + h) / th; // bottom of the rectangle
    }
    // A flip exchanges texture coordinates only; the corners keep their places and order.
    if (flipX_)
        std::swap(u0, u1);
    if (flipY_)
        std::swap(v0, v1);
    const Color4B white{255, 255, 255, 255};
    // y grows upwards but v grows downwards from the picture's top, so the bottom corners take v1.
    quad_.bl = Vertex{{ox, oy}, {u0, v1}, white};
    quad_.br = Vertex{{ox + w, oy}, {u1, v1}, white};
    quad_.tl = Vertex{{ox, oy + h}, {u0, v0}, white};
    quad_.tr = Vertex{{ox + w, oy + h}, {u1, v0}, white};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!texture_ || rect_.size.width <= 0.f || rect_.size.height <= 0.f)
        return;
    const Color3B& c = getDisplayedColor();
    const Color4B color{c, getDisplayedOpacity()};
    // Works on a copy, so quad_ stays in node space for the next draw. The white stored there is
    // replaced by the displayed colour and opacity.
    Quad q = quad_;
    for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        v->pos = nodeToWorld.apply(v->pos);
        v->color = color;
    }
    renderer.drawQuad(texture_->view(), q, blend_);
}

} // namespace zen
