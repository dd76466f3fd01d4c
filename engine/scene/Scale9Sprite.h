#pragma once
// A nine-slice picture: corners keep their size, edges stretch along one axis, the centre along both.

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

#include <string>

namespace zen {

/// Draws a source rectangle of a picture cut into 3 × 3 parts by its centre rectangle (the cap
/// insets: pixels of the source rectangle, origin top-left, y down). The node's content size is
/// the preferred size; the corners are drawn at their own size (scaled down together only when the
/// preferred size is smaller than two corners). Colour and opacity are the displayed values.
/// Anchor (0.5, 0.5) by default.
class Scale9Sprite : public Node {
public:
    /// The whole picture file `name` with centre rectangle `capInsets` (a zero rectangle: the
    /// middle third). Null (logged) when the picture cannot be read.
    static Scale9Sprite* create(const std::string& name, const Rect& capInsets = Rect());
    /// Rectangle `rect` (pixels, origin top-left) of the picture file `name`, centre `capInsets`
    /// relative to `rect`. Null (logged) on failure.
    static Scale9Sprite* create(const std::string& name, const Rect& rect, const Rect& capInsets);
    /// The picture of `frame`, centre `capInsets` relative to the frame's rectangle. Null (logged) without one.
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    /// The cached frame `name`. Null (logged) when there is none.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

    /// Size drawn, design units (same as the content size).
    Size getPreferredSize() const { return getContentSize(); }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    void setContentSize(const Size& size) override;
    /// Centre rectangle, pixels of the source rectangle, origin top-left.
    const Rect& getCapInsets() const { return capInsets_; }
    void setCapInsets(const Rect& capInsets);
    /// Size of the source rectangle, pixels.
    const Size& getOriginalSize() const { return source_.size; }
    /// The texture.
    Texture2D* getTexture() const { return texture_.get(); }
    /// Blend function of the parts (default normal).
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    /// Number of parts drawn (at most 9; empty parts are skipped).
    int getPartCount() const { return partCount_; }
    /// Part `i` in the node's own space (positions and texture coordinates).
    const Quad& getPart(int i) const { return parts_[i]; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Scale9Sprite() = default;
    bool initWith(Texture2D* texture, const Rect& rect, const Rect& capInsets);
    void layout();

    RefPtr<Texture2D> texture_;
    Rect source_;
    Rect capInsets_;
    BlendFunc blend_ = BlendFunc::normal();
    Quad parts_[9];
    int partCount_ = 0;
};

} // namespace zen
