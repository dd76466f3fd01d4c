/*
 * Turns touches into presses and activations of child items. onTouchBegan claims a touch only when
 * itemAt finds an item under it, and stores the touch id; later events with another id are
 * ignored. All changes of the pressed item during a touch go through setSelected, so at most one
 * is pressed, and none while the finger is off the items. Ending, cancelling or leaving the screen
 * clears this state.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/ScrollView.h"

namespace zen {

Menu* Menu::create()
{
    return createWithItems({});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items)
{
    Menu* menu = new Menu();
    if (menu->initWithItems(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init()
{
    return initWithItems({});
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items)
{
    if (!Layer::init())
        return false;
    // Priority and swallowing are set before touches are enabled, so they are in place whenever
    // the registration reads them.
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    const Size& win = Director::getInstance()->getWinSize();
    setPosition(Vec2{win.width * 0.5f, win.height * 0.5f});
    // Nulls use up no z: {a, null, b} gives a z 0 and b z 1. Later items lie on top and win the
    // touch where items overlap.
    int z = 0;
    for (MenuItem* item : items)
        if (item)
            addChild(item, z++);
    return true;
}

void Menu::removeChild(Node* child, bool cleanup)
{
    // selected_ is a raw pointer, so it is cleared while the child is surely alive. tracking_
    // stays on, so the finger can still slide onto another item. An item's
    // removeFromParentAndCleanup also arrives here, through the virtual call in Node.
    if (child && child == selected_) {
        selected_->unselect();
        selected_ = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildren(bool cleanup)
{
    if (selected_) {
        selected_->unselect();
        selected_ = nullptr;
    }
    Layer::removeAllChildren(cleanup);
}

void Menu::alignItemsVertically(float padding)
{
    // Starting at -padding cancels the one gap too many that the loop adds. Heights 40 and 60 with
    // padding 5 give 105, so y starts at 52.5 and the centres land at 32.5 and -22.5.
    float height = -padding;
    for (Node* c : children_)
        height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height * 0.5f;
    for (Node* c : children_) {
        float h = c->getContentSize().height * c->getScaleY();
        float w = c->getContentSize().width * c->getScaleX();
        // Place the item's centre; the anchor decides where its position sits.
        Vec2 a = c->getAnchorPoint();
        c->setPosition(Vec2{(a.x - 0.5f) * w, y - h * 0.5f + (a.y - 0.5f) * h});
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding)
{
    float width = -padding;
    for (Node* c : children_)
        width += c->getContentSize().width * c->getScaleX() + padding;
    // x is the left edge of the next item. Widths 100 and 50 with padding 10 give a total of 160,
    // so x starts at -80 and the centres land at -30 and 55.
    float x = -width * 0.5f;
    for (Node* c : children_) {
        float h = c->getContentSize().height * c->getScaleY();
        float w = c->getContentSize().width * c->getScaleX();
        Vec2 a = c->getAnchorPoint();
        c->setPosition(Vec2{x + w * 0.5f + (a.x - 0.5f) * w, (a.y - 0.5f) * h});
        x += w + padding;
    }
}

bool Menu::shownOnScreen() const
{
    // isVisible is a node's own flag, so a hidden ancestor is found only by walking up to the
    // root.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return true;
}

bool Menu::insideEnclosingViews(const Vec2& worldPoint) const
{
    // Items scrolled out of a scroll view are clipped away: what cannot be seen cannot be tapped.
    for (const Node* n = getParent(); n; n = n->getParent())
        if (auto* view = dynamic_cast<const ScrollView*>(n); view && !view->containsWorldPoint(worldPoint))
            return false;
    return true;
}

MenuItem* Menu::itemAt(const Vec2& worldPoint)
{
    if (!insideEnclosingViews(worldPoint))
        return nullptr;
    // The item drawn last is on top; children are kept in drawing order.
    sortAllChildren();
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // An item that is disabled or hidden does not end the search; an enabled one beneath it
        // can still be found.
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint))
            return item;
    }
    return nullptr;
}

void Menu::setSelected(MenuItem* item)
{
    // Without this check, each move event over the same item would release and press it again.
    if (item == selected_)
        return;
    if (selected_)
        selected_->unselect();
    selected_ = item;
    if (selected_)
        selected_->select();
}

void Menu::cancelTracking()
{
    if (selected_)
        selected_->unselect();
    selected_ = nullptr;
    // The later events of the same touch now fail the tracking_ test, so lifting the finger
    // activates nothing.
    tracking_ = false;
}

bool Menu::onTouchBegan(Touch* touch)
{
    if (tracking_ || !enabled_ || !touch || !shownOnScreen())
        return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item)
        return false;
    tracking_ = true;
    touchId_ = touch->getId();
    setSelected(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch)
{
    if (!tracking_ || !touch || touch->getId() != touchId_)
        return;
    setSelected(itemAt(touch->getLocation()));
}

void Menu::onTouchEnded(Touch* touch)
{
    if (!tracking_ || !touch || touch->getId() != touchId_)
        return;
    // The finger may have moved since the last move event: what counts is where it is lifted.
    setSelected(itemAt(touch->getLocation()));
    // The state is cleared before the handler runs, so a handler that removes the item or calls
    // cancelTracking finds nothing pressed.
    tracking_ = false;
    MenuItem* item = selected_;
    selected_ = nullptr;
    if (!item)
        return;
    // The handler may remove this menu from its screen.
    RefPtr<Menu> keepSelf(this);
    RefPtr<MenuItem> keepItem(item);
    item->unselect();
    item->activate();
}

void Menu::onTouchCancelled(Touch* touch)
{
    if (!tracking_ || !touch || touch->getId() != touchId_)
        return;
    cancelTracking();
}

void Menu::onExit()
{
    // A menu taken off screen mid-touch must not keep an item pressed.
    cancelTracking();
    Layer::onExit();
}

} // namespace zen
