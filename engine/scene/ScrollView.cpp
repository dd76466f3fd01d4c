/*
 * Moves a container node inside a clipped rectangle after one finger, and keeps it moving once the
 * finger lifts. A touch is at first only tracked; past the tap slop it becomes a drag, and it ends
 * as a tap, a fling or a spring back. update() then advances the timed animation or, when none
 * runs, the fling. Both place the container through moveTo(), as drags do. Drags and flings take
 * their limits from clampOffset(); offsets given by callers are used as they are.
 */
#include "engine/scene/ScrollView.h"

#include "engine/base/Clock.h"
#include "engine/core/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollViewListener.h"

#include <algorithm>
#include <cmath>

namespace zen {

namespace {

// A fling loses this share of its speed every second; below kRestSpeed it stops.
constexpr float kFlingKeptPerSecond = 0.04f;
constexpr float kRestSpeed = 10.f;
// Fastest fling, units/s, so one odd touch event does not throw the list to its end.
constexpr float kMaxFlingSpeed = 5000.f;
// A finger resting this long before lifting means no fling.
constexpr double kFlingWindow = 0.1;
constexpr float kBounceSeconds = 0.2f;

} // namespace

ScrollView* ScrollView::create(const Size& viewSize)
{
    ScrollView* v = new ScrollView();
    if (v->initWithViewSize(viewSize)) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

bool ScrollView::initWithViewSize(const Size& viewSize)
{
    if (!Layer::init())
        return false;
    Node* container = Node::create();
    if (!container)
        return false;
    container_ = container;
    container_->setAnchorPoint(Vec2{});
    container_->setPosition(Vec2{});
    container_->setContentSize(viewSize);
    addChild(container_.get());
    setViewSize(viewSize);
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void ScrollView::setViewSize(const Size& size)
{
    setContentSize(size);
}

void ScrollView::setContainerSize(const Size& size)
{
    container_->setContentSize(size);
}

const Size& ScrollView::getContainerSize() const
{
    return container_->getContentSize();
}

// A view 480 high over content 1200 high gives y from -720 (top shown) to 0 (bottom shown);
// content only 300 high gives 180 for both bounds, which pins it to the top. The container's scale
// counts, so content at scale 2 scrolls as twice its size.
Vec2 ScrollView::minContainerOffset() const
{
    const Size& view = getViewSize();
    const Size& inner = container_->getContentSize();
    float w = inner.width * container_->getScaleX(), h = inner.height * container_->getScaleY();
    // Vertically the content hangs from the top of the view; horizontally it starts at the left.
    return {std::min(0.f, view.width - w), view.height - h};
}

Vec2 ScrollView::maxContainerOffset() const
{
    Vec2 lo = minContainerOffset();
    return {0.f, std::max(0.f, lo.y)};
}

// An axis that does not scroll passes through unchanged. On both axes the lower bound cannot
// exceed the upper one, as std::clamp requires.
Vec2 ScrollView::clampOffset(const Vec2& offset) const
{
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 out = offset;
    if (direction_ != Direction::Vertical)
        out.x = std::clamp(out.x, lo.x, hi.x);
    if (direction_ != Direction::Horizontal)
        out.y = std::clamp(out.y, lo.y, hi.y);
    return out;
}

void ScrollView::setContentOffset(const Vec2& offset)
{
    animating_ = false;
    velocity_ = {};
    moveTo(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds)
{
    // This also keeps zero out of animDuration_, by which update() divides.
    if (seconds <= 0.f) {
        setContentOffset(offset);
        return;
    }
    velocity_ = {};
    animating_ = true;
    animFrom_ = getContentOffset();
    animTo_ = offset;
    animTime_ = 0.f;
    animDuration_ = seconds;
}

void ScrollView::moveTo(const Vec2& offset)
{
    container_->setPosition(offset);
    // The subclass hook runs before the listener, which therefore sees a layout that already
    // matches the new offset. Neither is skipped when the offset is unchanged.
    offsetChanged();
    if (scrollListener_)
        scrollListener_->onScrolled(this);
}

void ScrollView::offsetChanged()
{
}

bool ScrollView::containsWorldPoint(const Vec2& worldPoint) const
{
    return Rect(Vec2{}, getViewSize()).containsPoint(convertToNodeSpace(worldPoint));
}

Rect ScrollView::viewRectInWorld() const
{
    return nodeToWorldTransform().apply(Rect(Vec2{}, getViewSize()));
}

Vec2 ScrollView::allowed(const Vec2& delta) const
{
    switch (direction_) {
    case Direction::Horizontal:
        return {delta.x, 0.f};
    case Direction::Vertical:
        return {0.f, delta.y};
    case Direction::Both:
        break;
    }
    return delta;
}

bool ScrollView::onTouchBegan(Touch* touch)
{
    if (tracking_ || !touch || !isTouchEnabled())
        return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    if (!containsWorldPoint(touch->getLocation()))
        return false;
    tracking_ = true;
    dragging_ = false;
    touchId_ = touch->getId();
    touchStart_ = touch->getLocation();
    // A finger on moving content catches it.
    velocity_ = {};
    animating_ = false;
    lastDelta_ = {};
    lastMoveTime_ = prevMoveTime_ = wallSeconds();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch)
{
    if (!tracking_ || !touch || touch->getId() != touchId_)
        return;
    Vec2 delta = allowed(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation()));
    if (!dragging_) {
        // Travel is measured from where the touch began, so a slow finger still adds up to a drag,
        // and only along the scrolling axis: in a vertical view, 50 units sideways is still a tap.
        Vec2 travel = allowed(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touchStart_));
        if (travel.length() <= kTapSlop)
            return;
        // From here on the touch is a drag; the content follows from this event, without a jump.
        dragging_ = true;
        if (cancelsMenus_)
            cancelMenus(container_.get());
    }

    Vec2 offset = getContentOffset();
    Vec2 wanted = offset + delta;
    if (bounceable_) {
        // Past the bounds the content moves at half the finger's speed.
        Vec2 inside = clampOffset(wanted);
        // The last term keeps the overshoot already gained, which would otherwise be halved again
        // at each event. With the content 10 past a bound and the finger moving 6 further out, 16
        // * 0.5 + 10 * 0.5 gives 13, so the content moves 3.
        wanted = inside + (wanted - inside) * 0.5f + (offset - clampOffset(offset)) * 0.5f;
    } else {
        wanted = clampOffset(wanted);
    }
    lastDelta_ = wanted - offset;
    prevMoveTime_ = lastMoveTime_;
    lastMoveTime_ = wallSeconds();
    moveTo(wanted);
}

void ScrollView::onTouchEnded(Touch* touch)
{
    if (!tracking_ || !touch || touch->getId() != touchId_)
        return;
    tracking_ = false;
    if (!dragging_) {
        if (containsWorldPoint(touch->getLocation()))
            tapped(touch->getLocation());
        return;
    }
    dragging_ = false;
    double now = wallSeconds();
    double span = lastMoveTime_ - prevMoveTime_;
    velocity_ = {};
    if (now - lastMoveTime_ <= kFlingWindow && span > 0.0) {
        // Treating the span as at least 1/120 s tames events that arrive close together: 10 units
        // in 0.002 s count as 1200 units/s, not 5000.
        velocity_ = lastDelta_ / static_cast<float>(std::max(span, 1.0 / 120.0));
        float speed = velocity_.length();
        if (speed > kMaxFlingSpeed)
            velocity_ = velocity_ * (kMaxFlingSpeed / speed);
        if (speed < kRestSpeed)
            velocity_ = {};
    }
    if (velocity_ == Vec2{})
        settle();
}

void ScrollView::onTouchCancelled(Touch* touch)
{
    if (!tracking_ || !touch || touch->getId() != touchId_)
        return;
    tracking_ = false;
    dragging_ = false;
    settle();
}

void ScrollView::onExit()
{
    // If the end of this touch never arrives, a tracking_ left set would make onTouchBegan()
    // refuse later fingers.
    tracking_ = false;
    dragging_ = false;
    Layer::onExit();
}

void ScrollView::settle()
{
    Vec2 offset = getContentOffset();
    Vec2 target = clampOffset(offset);
    if (target != offset)
        setContentOffsetInDuration(target, kBounceSeconds);
}

void ScrollView::update(float dt)
{
    if (dt <= 0.f)
        return;
    if (animating_) {
        animTime_ += dt;
        float t = std::min(1.f, animTime_ / animDuration_);
        // Ease-out: at half the time, t = 0.5, the content has covered 0.75 of the way.
        float eased = 1.f - (1.f - t) * (1.f - t);
        // Cleared before moveTo(), whose listener may start a new animation that a later clear
        // would drop.
        if (t >= 1.f)
            animating_ = false;
        moveTo(animFrom_ + (animTo_ - animFrom_) * eased);
        return;
    }
    if (velocity_ == Vec2{} || tracking_)
        return;

    Vec2 offset = getContentOffset() + velocity_ * dt;
    // The power of dt makes the loss of speed independent of the frame rate: two steps of 0.5 s
    // keep 0.2 each, together the same 0.04 as one step of 1 s.
    velocity_ *= std::pow(kFlingKeptPerSecond, dt);
    Vec2 inside = clampOffset(offset);
    if (inside != offset) {
        // The fling ran into a bound: stop there, or overshoot a little and spring back.
        velocity_ = {};
        if (!bounceable_)
            offset = inside;
        moveTo(offset);
        settle();
        return;
    }
    if (velocity_.length() < kRestSpeed)
        velocity_ = {};
    moveTo(offset);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!isVisible())
        return;
    AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    renderer.pushClipRect(world.apply(Rect(Vec2{}, getViewSize())));
    Node::visit(renderer, parentToWorld);
    renderer.popClipRect();
}

// Searches the whole subtree, since a menu may sit at any depth of the content; menus that follow
// no touch are left alone.
void ScrollView::cancelMenus(Node* node)
{
    for (Node* child : node->getChildren()) {
        if (auto* menu = dynamic_cast<Menu*>(child); menu && menu->isTrackingTouch())
            menu->cancelTracking();
        cancelMenus(child);
    }
}

} // namespace zen
