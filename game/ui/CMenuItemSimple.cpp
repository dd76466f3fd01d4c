/*
 * Builds a button from a single sprite and shows its state by tint alone. Each picture factory
 * turns its source into a sprite, or null, and ends in createWithSprite; a null sprite makes
 * initWithSprite fail there, and the half-built item is deleted. The tint is set on the item and
 * reaches the picture through cascading, so one picture serves for the pressed, disabled and
 * resting states.
 */
#include "game/ui/CMenuItemSimple.h"

#include "engine/base/Log.h"

CMenuItemSimple* CMenuItemSimple::createWithSpriteFrameName(const std::string& name, zen::Ref* target,
                                                            zen::SelCallFuncO handler)
{
    return createWithSprite(zen::Sprite::createWithSpriteFrameName(name), target, handler);
}

CMenuItemSimple* CMenuItemSimple::createWithImage(const std::string& file, zen::Ref* target, zen::SelCallFuncO handler)
{
    return createWithSprite(zen::Sprite::create(file), target, handler);
}

CMenuItemSimple* CMenuItemSimple::createWithSpriteFrame(zen::SpriteFrame* frame, zen::Ref* target,
                                                        zen::SelCallFuncO handler)
{
    // A null frame goes on as a null sprite, so the one check in initWithSprite covers it and logs
    // it.
    return createWithSprite(frame ? zen::Sprite::createWithSpriteFrame(frame) : nullptr, target, handler);
}

CMenuItemSimple* CMenuItemSimple::createWithTexture(zen::Texture2D* texture, zen::Ref* target,
                                                    zen::SelCallFuncO handler)
{
    return createWithSprite(texture ? zen::Sprite::createWithTexture(texture) : nullptr, target, handler);
}

CMenuItemSimple* CMenuItemSimple::createWithSprite(zen::Sprite* sprite, zen::Ref* target, zen::SelCallFuncO handler)
{
    auto* item = new CMenuItemSimple();
    if (!item->initWithSprite(sprite, target, handler)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CMenuItemSimple::initWithSprite(zen::Sprite* sprite, zen::Ref* target, zen::SelCallFuncO handler)
{
    if (!sprite) {
        zen::log("A simple menu item needs a picture.");
        return false;
    }
    if (!initWithTarget(target, handler))
        return false;
    // Without colour cascading the later setColor calls would tint the item but not its child
    // sprite.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setNormalImage(sprite);
    setColor(kNormalColor);
    return true;
}

zen::Sprite* CMenuItemSimple::getNormalImage() const
{
    return m_pNormalImage.get();
}

void CMenuItemSimple::setNormalImage(zen::Sprite* sprite)
{
    // Going on with the same sprite would remove it with cleanup, only to add it again.
    if (sprite == m_pNormalImage.get())
        return;
    if (m_pNormalImage)
        removeChild(m_pNormalImage.get(), true);
    m_pNormalImage = sprite;
    if (sprite) {
        sprite->setAnchorPoint(zen::Vec2{0.f, 0.f});
        sprite->setPosition(zen::Vec2{0.f, 0.f});
        addChild(sprite);
    }
    setContentSize(sprite ? sprite->getContentSize() : zen::Size());
}

SimpleItemType CMenuItemSimple::getItemType() const
{
    return m_eItemType;
}

void CMenuItemSimple::setItemType(SimpleItemType type)
{
    m_eItemType = type;
}

void CMenuItemSimple::select()
{
    // The tint multiplies the picture's channels: at 166 of 255, a channel of 200 is drawn as
    // about 130.
    setColor(kGreyColor);
    zen::MenuItem::select();
}

void CMenuItemSimple::unselect()
{
    // A button disabled while pressed must not turn white when the finger leaves it.
    setColor(isEnabled() ? kNormalColor : kGreyColor);
    zen::MenuItem::unselect();
}

void CMenuItemSimple::setEnabled(bool enabled)
{
    // The tint follows the argument, so repeating a call with the same value ends in the same
    // colour.
    zen::MenuItem::setEnabled(enabled);
    setColor(enabled ? kNormalColor : kGreyColor);
}
