#pragma once
// A rectangle of a texture that a sprite shows, with the trim of packed sheets.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Texture2D.h"

#include <string>

namespace zen {

/// A picture inside a texture. Its rectangle is in the texture's pixels with the origin at the
/// rectangle's top-left corner and y down (as pictures are stored). A trimmed frame also knows the
/// size it had before trimming and where its centre sat in it.
class SpriteFrame : public Ref {
public:
    /// The frame of `rect` in `texture`, untrimmed. Null (logged) without a texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    /// A trimmed frame: `offset` is the trimmed rectangle's centre minus the untrimmed centre
    /// (design units, y up); `originalSize` the untrimmed size. Null (logged) without a texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, const Vec2& offset, const Size& originalSize);
    /// The frame of `rect` in the picture file `name` (through the texture cache); null (logged) on failure.
    static SpriteFrame* create(const std::string& name, const Rect& rect);

    /// The texture.
    Texture2D* getTexture() const { return texture_.get(); }
    /// Rectangle in the texture, pixels, origin top-left, y down.
    const Rect& getRect() const { return rect_; }
    /// Centre of the trimmed rectangle relative to the untrimmed centre, design units, y up.
    const Vec2& getOffset() const { return offset_; }
    /// Untrimmed size, design units.
    const Size& getOriginalSize() const { return originalSize_; }
    /// A new frame with the same texture, rectangle, offset and size (autoreleased).
    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace zen
