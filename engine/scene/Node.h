#pragma once
// The scene-graph node: a transform, children ordered by z, callbacks and actions.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <climits>
#include <string>
#include <vector>

namespace zen {

class Action;
class ActionManager;
class Scheduler;
class Renderer;
class Scene;
class Touch;

/// A node of the scene graph. Position is that of the anchor point in the parent's space;
/// rotation is in degrees, clockwise; children draw in z order (ties keep insertion order),
/// negative z below the node's own drawing.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;

    /// A plain empty node.
    static Node* create();
    ~Node() override;
    /// Initialises the node; subclasses call it first. Returns false on failure.
    virtual bool init();

    // ---- transform ---------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    /// Anchor point in fractions of the content size ((0.5, 0.5) centres the node).
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    /// Anchor point in content units.
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    /// When true (the default for plain nodes false, layers and scenes true) the anchor is ignored for placement.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float s);
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    /// Parent space ← local space.
    AffineTransform nodeToParentTransform() const;
    /// Local space ← parent space.
    AffineTransform parentToNodeTransform() const;
    /// World space ← local space (through every ancestor).
    AffineTransform nodeToWorldTransform() const;
    /// Local space ← world space.
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& localPoint) const;
    /// Local point relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    /// World point of a local point given relative to the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& localPoint) const;
    /// The touch's location in local space (touches arrive in world design units).
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// The touch's location relative to the anchor point.
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    /// Bounding box of the content rectangle in the parent's space.
    Rect boundingBox() const;

    // ---- visibility, colour, opacity ---------------------------------------
    virtual void setVisible(bool v);
    bool isVisible() const { return visible_; }
    /// Own opacity, 0–255.
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    /// Opacity after cascading from ancestors that cascade.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    /// When on, this node's opacity multiplies into its children's displayed opacity.
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    /// When on, this node's colour multiplies into its children's displayed colour.
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    /// Recomputes displayed opacity/colour from the parent's displayed values (called by the parent).
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ---- hierarchy -----------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    /// First child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    /// Makes room for `n` children in all, so adding up to that many allocates nothing.
    void reserveChildren(std::size_t n) { children_.reserve(n); }
    Node* getParent() const { return parent_; }
    /// Removes `child`; with cleanup its actions and callbacks are stopped.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    /// Changes the z-order of a child of this node.
    void reorderChild(Node* child, int zOrder);
    int getZOrder() const { return zOrder_; }
    /// Changes this node's z-order within its parent.
    void setZOrder(int z);
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// Arbitrary pointer for the owner's bookkeeping (not retained).
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    /// Retained arbitrary object.
    void setUserObject(Ref* obj) { userObject_ = obj; }
    Ref* getUserObject() const { return userObject_.get(); }
    /// The scene this node belongs to, or null.
    Scene* getScene() const;
    /// True between onEnter and onExit.
    bool isRunning() const { return running_; }

    // ---- lifecycle notifications (reach every child) --------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops every action and callback of this node and its children.
    virtual void cleanup();

    // ---- drawing ---------------------------------------------------------------
    /// Visits the subtree: negative-z children, own drawing, the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws this node alone with its world transform. Plain nodes draw nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    /// What a visit does to the subtree besides drawing (children sorted into drawing order),
    /// for frames that are not drawn.
    virtual void visitWithoutDrawing();

    // ---- actions -----------------------------------------------------------------
    /// Starts `action` on this node (retained by the action manager); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag);
    /// Number of actions running on this node.
    std::size_t numberOfRunningActions() const;

    // ---- scheduling ----------------------------------------------------------------
    /// Calls `update(dt)` every frame, ordered by `priority` (smaller first).
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    /// Every frame's callback for scheduleUpdate; dt is the measured frame time.
    virtual void update(float dt);
    /// Calls `selector` every `interval` seconds (0: every frame), `repeat` more times after
    /// the first (kRepeatForever: forever), first after `delay` seconds.
    void schedule(SelSchedule selector, float interval = 0.f, unsigned repeat = kRepeatForever, float delay = 0.f);
    template <class T>
    void schedule(void (T::*m)(float), float interval = 0.f, unsigned repeat = kRepeatForever, float delay = 0.f)
    {
        schedule(toSelSchedule(m), interval, repeat, delay);
    }
    /// Calls `selector` once after `delay` seconds.
    void scheduleOnce(SelSchedule selector, float delay);
    template <class T>
    void scheduleOnce(void (T::*m)(float), float delay)
    {
        scheduleOnce(toSelSchedule(m), delay);
    }
    void unschedule(SelSchedule selector);
    template <class T>
    void unschedule(void (T::*m)(float))
    {
        unschedule(toSelSchedule(m));
    }
    /// True when `selector` is scheduled for this node.
    bool isScheduled(SelSchedule selector) const;
    template <class T>
    bool isScheduled(void (T::*m)(float)) const
    {
        return isScheduled(toSelSchedule(m));
    }
    void unscheduleAllSelectors();
    /// Pauses this node's callbacks and actions (not its children's).
    virtual void pauseSchedulerAndActions();
    virtual void resumeSchedulerAndActions();

    Scheduler& getScheduler() const;
    ActionManager& getActionManager() const;

protected:
    Node();
    /// Sorts children by (z, arrival) when the order changed.
    void sortAllChildren();
    /// Marks the cached transform stale.
    void markTransformDirty() { transformDirty_ = true; }

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    int zOrder_ = 0;
    unsigned arrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_; // each retained
    bool reorderDirty_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
    unsigned nextArrival_ = 0;
};

} // namespace zen
