/*
 * Wraps a label node as a menu item and swaps the label's colour as the item is enabled or
 * disabled. The label is a child of the item and is also held by label_.
 */
#include "engine/scene/MenuItemLabel.h"

#include "engine/base/Log.h"

namespace zen {

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SelCallFuncO selector)
{
    MenuItemLabel* item = new MenuItemLabel();
    if (item->initWithLabel(label, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemLabel::initWithLabel(Node* label, Ref* target, SelCallFuncO selector)
{
    // Refusing null here lets setEnabled and setDisabledColor use label_ unchecked.
    if (!label) {
        log("A label menu item needs a label.");
        return false;
    }
    if (!initWithTarget(target, selector))
        return false;
    label_ = label;
    enabledColor_ = label->getColor();
    label->setAnchorPoint(Vec2{0.f, 0.f});
    label->setPosition(Vec2{});
    addChild(label);
    setContentSize(label->getContentSize());
    return true;
}

void MenuItemLabel::setDisabledColor(const Color3B& c)
{
    disabledColor_ = c;
    if (!enabled_)
        label_->setColor(c);
}

void MenuItemLabel::setEnabled(bool enabled)
{
    // Only a real change counts: a second setEnabled(false) would otherwise store the disabled
    // colour as the label's own.
    if (enabled_ != enabled) {
        // Remember the label's own colour so re-enabling restores it.
        if (!enabled)
            enabledColor_ = label_->getColor();
        label_->setColor(enabled ? enabledColor_ : disabledColor_);
    }
    MenuItem::setEnabled(enabled);
}

} // namespace zen
