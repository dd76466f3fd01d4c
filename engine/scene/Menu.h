#pragma once
// A layer of buttons: finds the item under the finger, presses, releases and activates it.

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

#include <vector>

namespace zen {

/// A menu. While it runs it takes touches at priority −128 (changeable) and swallows the ones it
/// claims. It claims a touch only when the touch begins on an item that is enabled and visible
/// while the menu and all its ancestors are visible; it follows one touch at a time. As the
/// finger moves the item under it is pressed and the one it left is released; lifting the finger
/// over an item releases and activates it; a cancelled touch releases the item without
/// activating it. A new menu sits at the centre of the window (change it with setPosition);
/// items are placed by the game (alignItems… can line them up).
///
/// The touch handlers are public so that a screen can hand touches to its menu itself.
class Menu : public Layer {
public:
    /// Touch priority of every new menu.
    static constexpr int kDefaultTouchPriority = -128;

    /// An empty menu.
    static Menu* create();
    /// A menu of `items` (nulls are skipped).
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    /// A menu of one item.
    static Menu* createWithItem(MenuItem* item) { return createWithItems({item}); }

    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    /// Only MenuItem children take part in touches; other children are just drawn.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    /// While disabled the menu claims no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    /// Lines the items up top to bottom, centred on the menu's origin, `padding` units apart.
    void alignItemsVertically(float padding = 5.f);
    /// Lines the items up left to right, centred on the menu's origin, `padding` units apart.
    void alignItemsHorizontally(float padding = 5.f);

    /// The enabled, visible item under `worldPoint` (the topmost), or null. Inside a scroll view
    /// only points within the view's rectangle (of every enclosing view) find an item.
    MenuItem* itemAt(const Vec2& worldPoint);
    /// The item pressed now, or null.
    MenuItem* getSelectedItem() const { return selected_; }
    /// True while the menu follows a touch.
    bool isTrackingTouch() const { return tracking_; }
    /// Releases the pressed item without activating it and stops following the current touch
    /// (a scroll view that starts dragging calls it, so the drag is not a tap).
    void cancelTracking();

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    Menu() = default;

private:
    bool shownOnScreen() const;
    /// True when `worldPoint` lies inside the rectangle of every scroll view around the menu.
    bool insideEnclosingViews(const Vec2& worldPoint) const;
    void setSelected(MenuItem* item);

    MenuItem* selected_ = nullptr; // a child, so it lives while it is selected
    bool tracking_ = false;
    int touchId_ = 0;
    bool enabled_ = true;
};

} // namespace zen
