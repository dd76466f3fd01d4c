#pragma once
// A clipped window onto a larger container that the finger drags.

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace zen {

class ScrollViewListener;

/// A scroll view. Its own content size is the view rectangle (from its origin); its container
/// node holds the scrolled content, placed at the content offset. Children of the container are
/// drawn only inside the view rectangle (the renderer's clip). While running it takes touches
/// that begin inside the view, at priority −129 (just before menus) without swallowing them, so
/// menus inside the content still get their taps: the content moves only once the finger has
/// travelled more than the tap slop from where it began, and from then on menus inside the
/// container that follow that touch are cancelled, so a drag is never a tap. On release the
/// content flings, then settles inside its bounds: it bounces back when bounceable, otherwise it
/// never leaves them.
class ScrollView : public Layer {
public:
    /// Which way the content moves.
    enum class Direction { Horizontal, Vertical, Both };
    /// Touch priority of every new scroll view.
    static constexpr int kDefaultTouchPriority = -129;
    /// How far (design units) a finger travels before a touch becomes a drag.
    static constexpr float kTapSlop = 20.f;

    /// A view of `viewSize` with an empty container.
    static ScrollView* create(const Size& viewSize);
    bool initWithViewSize(const Size& viewSize);

    /// The view rectangle's size (the node's content size).
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    /// The node that holds the content.
    Node* getContainer() const { return container_.get(); }
    /// Size of the scrollable content (the container's content size).
    void setContainerSize(const Size& size);
    const Size& getContainerSize() const;

    /// Direction of scrolling (default vertical).
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    /// Bounce (default on): drags may pull the content past its bounds, which then springs back;
    /// off: the content stays inside its bounds.
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    /// Cancel menus inside the container when a drag starts (default on).
    void setCancelsMenusOnDrag(bool on) { cancelsMenus_ = on; }
    bool isCancelsMenusOnDrag() const { return cancelsMenus_; }
    /// Who hears about scrolling (not retained; null for nobody).
    void setScrollListener(ScrollViewListener* listener) { scrollListener_ = listener; }
    ScrollViewListener* getScrollListener() const { return scrollListener_; }

    /// Position of the container in the view, design units. Setting it stops any animation.
    void setContentOffset(const Vec2& offset);
    /// Moves the container to `offset` over `seconds` (ease-out); 0 moves at once.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    const Vec2& getContentOffset() const { return container_->getPosition(); }
    /// The smallest offsets that keep the content covering the view (content pinned to the
    /// top-left when it is smaller than the view).
    Vec2 minContainerOffset() const;
    /// The largest such offsets.
    Vec2 maxContainerOffset() const;
    /// True while a finger drags the content.
    bool isDragging() const { return dragging_; }
    /// True while the content moves by itself (fling, bounce or animation).
    bool isMoving() const { return animating_ || velocity_ != Vec2{}; }

    /// True when `worldPoint` lies inside the view rectangle.
    bool containsWorldPoint(const Vec2& worldPoint) const;
    /// The view rectangle in world space (its bounding box).
    Rect viewRectInWorld() const;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    ScrollView() = default;
    /// Called whenever the offset changed; TableView lays out its cells here.
    virtual void offsetChanged();
    /// A touch that never became a drag ended inside the view at `worldPoint`.
    virtual void tapped(const Vec2& worldPoint) { (void)worldPoint; }
    /// The offset clamped into the bounds.
    Vec2 clampOffset(const Vec2& offset) const;

private:
    void moveTo(const Vec2& offset);
    void settle();
    void cancelMenus(Node* node);
    Vec2 allowed(const Vec2& delta) const;

    RefPtr<Node> container_;
    Direction direction_ = Direction::Vertical;
    bool bounceable_ = true;
    bool cancelsMenus_ = true;
    ScrollViewListener* scrollListener_ = nullptr;

    bool tracking_ = false;
    bool dragging_ = false;
    int touchId_ = 0;
    Vec2 touchStart_; // world point where the touch began
    Vec2 lastDelta_;  // local movement of the last move, design units
    double lastMoveTime_ = 0.0;
    double prevMoveTime_ = 0.0;
    Vec2 velocity_; // fling, units/s
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    float animTime_ = 0.f, animDuration_ = 0.f;
};

} // namespace zen
