/*
 * Holds up to three pictures as child nodes and shows the one that fits enabled_ and selected_.
 * The setters, select, unselect and setEnabled change their state first and then call
 * updateImages, which works out the visibility of all the pictures afresh, so the result does not
 * depend on the order of calls.
 */
#include "engine/scene/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace zen {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target, SelCallFuncO selector)
{
    MenuItemSprite* item = new MenuItemSprite();
    if (item->initWithImages(normal, selected, disabled, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Ref* target, SelCallFuncO selector)
{
    if (!normal) {
        log("A picture menu item needs a normal picture.");
        return false;
    }
    if (!initWithTarget(target, selector))
        return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replace(RefPtr<Node>& slot, Node* image)
{
    // Setting the same picture again would otherwise remove it with cleanup, which stops its
    // actions.
    if (slot.get() == image)
        return;
    if (slot)
        removeChild(slot.get(), true);
    // The slot keeps its own reference beside the one addChild takes.
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2{0.f, 0.f});
        image->setPosition(Vec2{});
        addChild(image);
    }
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replace(normal_, image);
    setContentSize(image ? image->getContentSize() : Size());
    updateImages();
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replace(selectedImage_, image);
    updateImages();
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replace(disabledImage_, image);
    updateImages();
}

void MenuItemSprite::select()
{
    MenuItem::select();
    updateImages();
}

void MenuItemSprite::unselect()
{
    MenuItem::unselect();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::updateImages()
{
    // The normal picture is the fallback. A disabled item never shows the pressed picture, even if
    // selected_ is still set; without a disabled picture it shows the normal one.
    Node* shown = normal_.get();
    if (!enabled_ && disabledImage_)
        shown = disabledImage_.get();
    else if (enabled_ && selected_ && selectedImage_)
        shown = selectedImage_.get();
    for (Node* n : {normal_.get(), selectedImage_.get(), disabledImage_.get()})
        if (n)
            n->setVisible(n == shown);
}

} // namespace zen
