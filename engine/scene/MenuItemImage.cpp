/*
 * Turns picture names into sprites and passes them to build, which makes the item for both
 * factories. A null sprite can mean that no name was given or that a named picture failed; the ok
 * flag, shared by the three picture calls, tells these apart. The factories differ only in the
 * lambda that makes a sprite from a name.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace zen {

namespace {

// Sprite for `name`, or null for ""; `ok` turns false when a named picture cannot be made.
template <class Make>
Sprite* picture(const std::string& name, bool& ok, Make&& make)
{
    if (name.empty())
        return nullptr;
    Sprite* s = make(name);
    // ok is only ever lowered here, so a later success cannot hide an earlier failure.
    if (!s)
        ok = false;
    return s;
}

} // namespace

MenuItemImage* MenuItemImage::build(Node* normal, Node* selected, Node* disabled, bool ok, Ref* target,
                                    SelCallFuncO selector)
{
    // Both tests are needed: an empty normal name leaves ok true but gives no picture, while a
    // failed disabled picture leaves normal set but ok false.
    if (!ok || !normal) {
        log("Cannot make a picture menu item.");
        return nullptr;
    }
    MenuItemImage* item = new MenuItemImage();
    if (item->initWithImages(normal, selected, disabled, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target, SelCallFuncO selector)
{
    bool ok = true;
    auto fromFile = [](const std::string& n) { return Sprite::create(n); };
    Sprite* n = picture(normal, ok, fromFile);
    Sprite* s = picture(selected, ok, fromFile);
    Sprite* d = picture(disabled, ok, fromFile);
    return build(n, s, d, ok, target, selector);
}

MenuItemImage* MenuItemImage::createWithFrameNames(const std::string& normal, const std::string& selected,
                                                   const std::string& disabled, Ref* target, SelCallFuncO selector)
{
    bool ok = true;
    auto fromFrame = [](const std::string& n) { return Sprite::createWithSpriteFrameName(n); };
    Sprite* n = picture(normal, ok, fromFrame);
    Sprite* s = picture(selected, ok, fromFrame);
    Sprite* d = picture(disabled, ok, fromFrame);
    return build(n, s, d, ok, target, selector);
}

} // namespace zen
