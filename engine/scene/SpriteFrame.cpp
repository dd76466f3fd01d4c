/*
 * Makes autoreleased frames that pair a texture with a rectangle and its trim; the other factories
 * and clone all lead to the create that takes an offset and a size, the one place that checks the
 * texture.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"

namespace zen {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect)
{
    // Untrimmed means no offset and an original size equal to the rectangle's.
    return create(texture, rect, Vec2{}, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, const Vec2& offset, const Size& originalSize)
{
    if (!texture) {
        log("Cannot make a sprite frame without a texture.");
        return nullptr;
    }
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::create(const std::string& name, const Rect& rect)
{
    Texture2D* t = TextureCache::instance().addImage(name);
    return t ? create(t, rect) : nullptr;
}

SpriteFrame* SpriteFrame::clone() const
{
    return create(texture_.get(), rect_, offset_, originalSize_);
}

} // namespace zen
