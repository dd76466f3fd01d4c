/*
 * Implements the scene tree: a node holds a reference to its children and a plain pointer to its
 * parent. Transforms are cached per node and joined up the parent chain on demand, while displayed
 * colour and opacity are pushed down when they change. Entering resumes a node's timers and
 * actions, exiting pauses them and cleanup removes them; these walks go from parent to children.
 * Drawing also runs down from the root, with children sorted by z and the negative ones drawn
 * before their parent.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <deque>
#include <cmath>

namespace zen {

namespace {
// A retained copy of the children, for walks that run game code (which may add or remove
// children while we walk). Only lifecycle walks use it; the per-frame visit does not.
// Pooled run objects enter and leave the display all the time, so the copies live in one
// buffer per nesting depth that keeps its capacity: steady-state walks allocate nothing.
// (A deque, so that a deeper walk adding a buffer never moves the ones being walked.)
class ChildSnapshot {
public:
    // Takes the current depth as its index and then raises it, so a walk started from a callback
    // gets the next buffer: the outer walk uses 0, the inner one 1.
    explicit ChildSnapshot(const std::vector<Node*>& children) : depth_(depth()++)
    {
        // Depth grows by one at a time, so one new buffer is always enough.
        if (buffers().size() <= depth_)
            buffers().emplace_back();
        // Building RefPtrs from the raw pointers retains the children until the walk ends.
        buffers()[depth_].assign(children.begin(), children.end());
    }
    ~ChildSnapshot()
    {
        // Clearing may release the last reference to a child. Depth is lowered only afterwards, so
        // a walk started by that child's destructor uses the next buffer and not the one being
        // cleared.
        buffers()[depth_].clear();
        --depth();
    }
    // A copy would lower the shared depth twice.
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;

    std::vector<RefPtr<Node>>::const_iterator begin() const { return buffers()[depth_].begin(); }
    std::vector<RefPtr<Node>>::const_iterator end() const { return buffers()[depth_].end(); }

private:
    static std::deque<std::vector<RefPtr<Node>>>& buffers()
    {
        // One set of buffers and one depth serve all nodes without a lock, so lifecycle walks must
        // stay on one thread.
        static std::deque<std::vector<RefPtr<Node>>> b;
        return b;
    }
    static std::size_t& depth()
    {
        static std::size_t d = 0;
        return d;
    }
    std::size_t depth_;
};

// Scales a by b, with 255 as the neutral factor, rounding down: 128 by 128 is 16384 / 255, which
// gives 64.
uint8_t multiply(uint8_t a, uint8_t b)
{
    return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255u);
}
} // namespace

Node::Node() = default;

Node* Node::create()
{
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::~Node()
{
    // Detach every child before releasing any: a child's destructor may reach back into the
    // tree (a pet taking its bullets off the display), and must then find no parent.
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* child : children)
        child->parent_ = nullptr;
    // Drops the reference taken by addChild; a child retained elsewhere lives on without a parent.
    for (Node* child : children)
        child->release();
    // Neither the scheduler nor the action manager keeps its targets alive, so a node that dies
    // takes its callbacks and actions with it.
    Director* director = Director::getInstance();
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::init()
{
    return true;
}

// ---- transform ---------------------------------------------------------------------------

void Node::setPosition(const Vec2& p)
{
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& a)
{
    anchor_ = a;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& s)
{
    contentSize_ = s;
    markTransformDirty();
}

void Node::setScale(float s)
{
    scaleX_ = scaleY_ = s;
    markTransformDirty();
}

void Node::setScaleX(float s)
{
    scaleX_ = s;
    markTransformDirty();
}

void Node::setScaleY(float s)
{
    scaleY_ = s;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    rotation_ = degrees;
    markTransformDirty();
}

// The result is relative to the parent, so only this node's own setters need to mark it dirty; a
// moving ancestor leaves the cache valid.
AffineTransform Node::nodeToParentTransform() const
{
    if (transformDirty_) {
        // Scale, then rotate clockwise, both about the anchor point; then place the anchor at the
        // position (or, when the anchor is ignored, the origin at the position).
        float rad = degToRad(rotation_);
        float c = 1.f, s = 0.f;
        // An unrotated node keeps exactly 1 and 0 and skips the trigonometry.
        if (rotation_ != 0.f) {
            c = std::cos(rad);
            s = std::sin(rad);
        }
        // With y pointing up, 90 degrees at scale 1 gives a = 0, b = -1, cc = 1, d = 0, so the
        // point (1, 0) turns to (0, -1), which is clockwise.
        float a = scaleX_ * c, b = -scaleX_ * s, cc = scaleY_ * s, d = scaleY_ * c;
        Vec2 pivot = getAnchorPointInPoints();
        Vec2 at = ignoreAnchor_ ? position_ + pivot : position_;
        // The offset is chosen so that the pivot lands on `at`. With pivot (50, 20), scale 2, no
        // rotation and `at` (100, 100) it is (0, 60), and the pivot maps to 2 * 50 + 0 = 100 and 2
        // * 20 + 60 = 100.
        transform_ = AffineTransform::make(a, b, cc, d, at.x - (a * pivot.x + cc * pivot.y),
                                           at.y - (b * pivot.x + d * pivot.y));
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::parentToNodeTransform() const
{
    return nodeToParentTransform().inverted();
}

AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    // The node's own transform applies first, then its parent's, up to the root. The product is
    // not cached, so it reflects ancestors that have moved, at a cost that grows with depth.
    for (const Node* p = parent_; p; p = p->parent_)
        t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const
{
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& localPoint) const
{
    return nodeToWorldTransform().apply(localPoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // The offset is subtracted after the conversion because it is in local units;
    // convertToWorldSpaceAR adds it before converting, so the two undo each other.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& localPoint) const
{
    return convertToWorldSpace(localPoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const
{
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2{};
}

Rect Node::boundingBox() const
{
    return nodeToParentTransform().apply(Rect{0.f, 0.f, contentSize_.width, contentSize_.height});
}

// ---- visibility, colour, opacity -------------------------------------------------------------

void Node::setVisible(bool v)
{
    visible_ = v;
}

void Node::setOpacity(uint8_t o)
{
    opacity_ = o;
    // A parent that does not cascade counts as 255, which leaves the node's own opacity unchanged.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& c)
{
    color_ = c;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white());
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // Computed from opacity_, not from the last displayed value, so repeated updates lose no
    // precision. Opacity 128 under a cascading parent displayed at 128 shows as 64. The walk stops
    // below a node that does not cascade.
    displayedOpacity_ = multiply(opacity_, parentOpacity);
    if (cascadeOpacity_)
        for (Node* child : children_)
            child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    displayedColor_ = Color3B{multiply(color_.r, parentColor.r), multiply(color_.g, parentColor.g),
                              multiply(color_.b, parentColor.b)};
    if (cascadeColor_)
        for (Node* child : children_)
            child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool on)
{
    cascadeOpacity_ = on;
    // Switching the cascade off sends 255, so the children go back to their own opacity at once.
    for (Node* child : children_)
        child->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool on)
{
    cascadeColor_ = on;
    for (Node* child : children_)
        child->updateDisplayedColor(on ? displayedColor_ : Color3B::white());
}

// ---- hierarchy ---------------------------------------------------------------------------------

void Node::addChild(Node* child)
{
    // Null is passed on so that the three-argument overload is the one place that logs it.
    if (child)
        addChild(child, child->zOrder_, child->tag_);
    else
        addChild(child, 0, kInvalidTag);
}

void Node::addChild(Node* child, int zOrder)
{
    addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag)
{
    if (!child) {
        log("Cannot add a null child.");
        return;
    }
    // A null child is a failed create (a missing picture) and only logged; the two below are
    // mistakes in the calling code.
    if (!ZEN_ASSERT(child->parent_ == nullptr, "A node can have only one parent."))
        return;
    // Starts at this node, so adding a node to itself is caught too. A cycle would make the walks
    // along parent_ endless.
    for (const Node* n = this; n; n = n->parent_)
        if (!ZEN_ASSERT(n != child, "A node cannot be added to its own subtree."))
            return;
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    // A rising number places the newcomer after the siblings that share its z.
    child->arrival_ = nextArrival_++;
    children_.push_back(child);
    reorderDirty_ = true;
    // Colour and opacity are pushed only on a change, so a new child must be given the parent's
    // present values here.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    // Done last, because onEnter can run game code that needs the finished link to the parent.
    // When this node is not running, its own onEnter will enter the child later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const
{
    // With duplicate tags the first in the present list order wins, and sorting can change that
    // order.
    for (Node* child : children_)
        if (child->tag_ == tag)
            return child;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->parent_ != this)
        return;
    RefPtr<Node> hold(child); // alive through the callbacks below
    // The child exits while still linked, so its callbacks can reach the parent and the scene.
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the timers and actions that onExit paused remain and resume when the node
    // enters again.
    if (cleanup)
        child->cleanup();
    // The callbacks may have removed the child already.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end() || child->parent_ != this)
        return;
    children_.erase(it);
    child->parent_ = nullptr;
    // With no parent left, the node shows its own opacity and colour again.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::white());
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup)
{
    std::vector<Node*> old;
    // Emptying children_ first protects the loop from callbacks. A removeChild call made by one
    // finds the child gone from the list and leaves the unlinking to this loop, and a child added
    // meanwhile joins the new list and stays.
    old.swap(children_);
    for (Node* child : old) {
        if (running_ && child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup)
            child->cleanup();
        child->parent_ = nullptr;
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::white());
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    // The parent may drop the last reference, so this node must not be used after the call unless
    // the caller holds it.
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder)
{
    if (!child || child->parent_ != this) {
        log("Cannot reorder a node that is not a child of this node.");
        return;
    }
    child->zOrder_ = zOrder;
    // A reordered child goes after the children already at its new z.
    child->arrival_ = nextArrival_++;
    reorderDirty_ = true;
}

void Node::setZOrder(int z)
{
    // Under a parent the change must go through reorderChild, which marks the list for sorting.
    // Without one the value is just stored, and the one-argument addChild uses it later.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        zOrder_ = z;
}

void Node::sortAllChildren()
{
    if (!reorderDirty_)
        return;
    // Arrival numbers are unique, so the order is total and std::sort (which allocates nothing)
    // keeps insertion order among equal z.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        // For example, (z 0, arrival 5), (z 0, arrival 2) and (z -1, arrival 9) sort to arrivals
        // 9, 2, 5.
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    reorderDirty_ = false;
}

Scene* Node::getScene() const
{
    // The search includes this node, so a scene returns itself.
    for (const Node* n = this; n; n = n->parent_)
        if (auto* scene = dynamic_cast<const Scene*>(n))
            return const_cast<Scene*>(scene);
    return nullptr;
}

// ---- lifecycle -------------------------------------------------------------------------------------

void Node::onEnter()
{
    // Running first: a child added by a sibling's onEnter is then entered by addChild itself.
    running_ = true;
    resumeSchedulerAndActions();
    // The parent test skips children that an earlier callback removed, and the running test those
    // that addChild has already entered, so onEnter does not run twice.
    for (const RefPtr<Node>& child : ChildSnapshot(children_))
        if (child->parent_ == this && !child->running_)
            child->onEnter();
}

void Node::onEnterTransitionDidFinish()
{
    for (const RefPtr<Node>& child : ChildSnapshot(children_))
        if (child->parent_ == this)
            child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    for (const RefPtr<Node>& child : ChildSnapshot(children_))
        if (child->parent_ == this)
            child->onExitTransitionDidStart();
}

void Node::onExit()
{
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added by one of their callbacks is not entered
    // under a node that is leaving.
    running_ = false;
    for (const RefPtr<Node>& child : ChildSnapshot(children_))
        if (child->parent_ == this && child->running_)
            child->onExit();
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    // Walks by index and reads the size anew each turn, so an override of cleanup that adds a
    // child does not invalidate the loop.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->cleanup();
}

// ---- drawing -----------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!visible_)
        return;
    // The world transform is handed down the recursion, so drawing needs no walk up the parent
    // chain for each node.
    AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    sortAllChildren();
    // The count is read once and the list is walked directly, so visit and draw must not add or
    // remove children.
    const std::size_t n = children_.size();
    std::size_t i = 0;
    // Sorting has put the negative z first. Children at -1, 0 and 2 are visited as -1, then this
    // node draws, then 0 and 2.
    for (; i < n && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < n; ++i)
        children_[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&)
{
}

void Node::visitWithoutDrawing()
{
    if (!visible_)
        return;
    // Keeps the drawing order up to date in the visible subtree although nothing is drawn.
    sortAllChildren();
    for (Node* child : children_)
        child->visitWithoutDrawing();
}

// ---- actions -------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) {
        log("Cannot run a null action.");
        return nullptr;
    }
    // An action given to a node that is not running starts paused and waits for the resume in
    // onEnter.
    getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions()
{
    getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    // An action that belongs to another node is left alone.
    if (action && action->getOriginalTarget() == this)
        getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag)
{
    return getActionManager().getActionByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const
{
    return getActionManager().numberOfRunningActionsInTarget(this);
}

// ---- scheduling ------------------------------------------------------------------------------------------

void Node::scheduleUpdate(int priority)
{
    // As with actions, callbacks scheduled before the node enters start paused until onEnter
    // resumes them.
    getScheduler().scheduleUpdate(this, toSelSchedule(&Node::update), priority, !running_);
}

void Node::unscheduleUpdate()
{
    getScheduler().unscheduleUpdate(this);
}

void Node::update(float)
{
}

void Node::schedule(SelSchedule selector, float interval, unsigned repeat, float delay)
{
    getScheduler().schedule(this, selector, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(SelSchedule selector, float delay)
{
    // No interval and no repeats: the callback runs a single time, after the delay.
    getScheduler().schedule(this, selector, 0.f, 0, delay, !running_);
}

void Node::unschedule(SelSchedule selector)
{
    getScheduler().unschedule(this, selector);
}

bool Node::isScheduled(SelSchedule selector) const
{
    return getScheduler().isScheduled(this, selector);
}

void Node::unscheduleAllSelectors()
{
    getScheduler().unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions()
{
    // Timers and actions are held by two managers, both keyed by this node, so they must be paused
    // and resumed together.
    getScheduler().pauseTarget(this);
    getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions()
{
    getScheduler().resumeTarget(this);
    getActionManager().resumeTarget(this);
}

Scheduler& Node::getScheduler() const
{
    return *Director::getInstance()->getScheduler();
}

ActionManager& Node::getActionManager() const
{
    return *Director::getInstance()->getActionManager();
}

} // namespace zen
