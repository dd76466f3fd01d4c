#include "engine/scene/MenuItem.h"

namespace zen {

MenuItem* MenuItem::create()
{
    return createObject<MenuItem>();
}

MenuItem* MenuItem::create(Ref* target, SelCallFuncO selector)
{
    MenuItem* item = new MenuItem();
    if (item->initWithTarget(target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init()
{
    return initWithTarget(nullptr, nullptr);
}

bool MenuItem::initWithTarget(Ref* target, SelCallFuncO selector)
{
    if (!Node::init())
        return false;
    // Items are laid out by their centre, like the pictures they show.
    setAnchorPoint(Vec2{0.5f, 0.5f});
    setTarget(target, selector);
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::setTarget(Ref* target, SelCallFuncO selector)
{
    target_ = target;
    selector_ = selector;
}

void MenuItem::select()
{
    selected_ = true;
}

void MenuItem::unselect()
{
    selected_ = false;
}

void MenuItem::activate()
{
    if (!enabled_ || !target_ || !selector_)
        return;
    // The handler may remove the menu (and so this item) or release its own screen.
    RefPtr<MenuItem> keepSelf(this);
    RefPtr<Ref> keepTarget(target_);
    (target_->*selector_)(this);
}

void MenuItem::setEnabled(bool enabled)
{
    enabled_ = enabled;
}

Rect MenuItem::rect() const
{
    return boundingBox();
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const
{
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2{}, getContentSize()).containsPoint(local);
}

} // namespace zen
