#pragma once
// A node that shows a rectangle of a texture (a picture file, a sheet frame or a made texture).

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

#include <string>

namespace zen {

/// A textured quad node. Its content size is the frame's untrimmed size; the texture rectangle
/// (pixels of the picture, origin top-left, y down) may be larger than the picture when the
/// texture repeats. Colour tints the texels and opacity is the alpha, both as displayed
/// (after cascading). Blending is normal (770, 771) unless set otherwise.
class Sprite : public Node {
public:
    /// An empty sprite (no texture, zero size; draws nothing until it gets a frame or a texture).
    static Sprite* create();
    /// The whole picture file `name` (through the texture cache); null (logged) when unreadable.
    static Sprite* create(const std::string& name);
    /// Rectangle `rect` (pixels, origin top-left) of the picture file `name`; null (logged) on failure.
    static Sprite* create(const std::string& name, const Rect& rect);
    /// The whole of `texture`; null (logged) without one.
    static Sprite* createWithTexture(Texture2D* texture);
    /// Rectangle `rect` of `texture`; null (logged) without a texture.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    /// Shows `frame`; null (logged) without one.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// Shows the cached frame `name`; null (logged) when there is none.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    /// Shows `rect` of `texture` (null texture: an empty sprite). False when init fails.
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    /// Shows `frame`. False without one.
    bool initWithSpriteFrame(SpriteFrame* frame);

    // ---- what is shown -----------------------------------------------------------
    /// The texture, or null.
    Texture2D* getTexture() const { return texture_.get(); }
    /// Changes the texture; a sprite that had none takes the whole picture as its rectangle.
    void setTexture(Texture2D* texture);
    /// Shows `rect` of the texture untrimmed; the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    /// Shows `rect` as a trimmed frame: `untrimmedSize` is the content size, `offset` the trimmed
    /// centre relative to the untrimmed centre (design units, y up).
    void setTextureRect(const Rect& rect, const Vec2& offset, const Size& untrimmedSize);
    /// Texture rectangle, pixels of the picture, origin top-left, y down.
    const Rect& getTextureRect() const { return rect_; }
    /// Shows `frame` (texture, rectangle, trim); null is ignored.
    void setDisplayFrame(SpriteFrame* frame);
    /// The frame last shown through setDisplayFrame / a frame factory; null when the sprite was
    /// given a texture rectangle instead.
    SpriteFrame* getDisplayFrame() const { return frame_.get(); }
    /// True when the sprite shows `frame`'s texture and rectangle.
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    /// Bottom-left corner of the drawn rectangle within the content, design units.
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    // ---- how it is drawn ---------------------------------------------------------
    /// Mirrors the picture left ↔ right.
    void setFlipX(bool flip);
    bool isFlipX() const { return flipX_; }
    /// Mirrors the picture top ↔ bottom.
    void setFlipY(bool flip);
    bool isFlipY() const { return flipY_; }
    /// Blend function of the quad (default normal, 770 / 771).
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    /// The quad in the node's own space (positions and texture coordinates; colour white).
    const Quad& getLocalQuad() const { return quad_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite() = default;
    /// Rebuilds the local quad from rectangle, trim, flips and texture size.
    void updateQuad();

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    Vec2 trimOffset_;
    Vec2 offsetPosition_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::normal();
    Quad quad_;
};

} // namespace zen
