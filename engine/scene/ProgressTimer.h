#pragma once
// A progress bar drawn from a sprite: a radial sweep or a bar growing from a midpoint.

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace zen {

class Sprite;

/// The two kinds of progress bar.
enum class ProgressTimerType {
    Radial, ///< a sweep around the midpoint, clockwise from 12 o'clock (the default)
    Bar,    ///< a rectangle growing from the midpoint along the change rate's axes
};

/// Shows the part of its sprite that the percentage (0–100) uncovers. The sprite is held, not a
/// child: its picture, rectangle, flips and blend function are used, and its colour and opacity
/// multiply with this node's displayed colour and opacity. Content size follows the sprite;
/// anchor (0.5, 0.5) by default.
class ProgressTimer : public Node {
public:
    /// A radial bar over `sprite` at 0 %; null (logged) without a sprite.
    static ProgressTimer* create(Sprite* sprite);

    /// The sprite drawn.
    Sprite* getSprite() const { return sprite_.get(); }
    /// Replaces the sprite (the content size follows it); null is ignored.
    void setSprite(Sprite* sprite);
    /// Radial or bar.
    ProgressTimerType getType() const { return type_; }
    void setType(ProgressTimerType type) { type_ = type; }
    /// Percentage shown, clamped to [0, 100].
    float getPercentage() const { return percentage_; }
    void setPercentage(float percent);
    /// Radial: the sweep's centre; bar: the point the bar grows from; fractions of the sprite's
    /// rectangle (0, 0 bottom-left), clamped to [0, 1]. Default (0.5, 0.5).
    const Vec2& getMidpoint() const { return midpoint_; }
    void setMidpoint(const Vec2& midpoint);
    /// Bar: how much each axis grows with the percentage (1 grows fully, 0 stays full), clamped
    /// to [0, 1]. Default (1, 1). (1, 0) with midpoint (0, 0) fills from the left.
    const Vec2& getBarChangeRate() const { return changeRate_; }
    void setBarChangeRate(const Vec2& rate);
    /// Radial: sweep counter-clockwise instead.
    bool isReverseDirection() const { return reverse_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }

    /// The shape's vertices in the node's own space for the current state: a fan (hub first) for
    /// radial bars, a quad (bl, br, tl, tr) for bars; `count` 0 when nothing shows. `out` holds 8.
    int buildLocalShape(Vertex* out) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    ProgressTimer() = default;

    RefPtr<Sprite> sprite_;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1.f, 1.f};
    bool reverse_ = false;
};

} // namespace zen
