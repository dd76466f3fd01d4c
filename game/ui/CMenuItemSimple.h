#pragma once
// The game's one-picture button: grey while pressed or disabled, white otherwise.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

/// How a simple item shows its states; every button of the game keeps the tinting type.
enum SimpleItemType : int {
    SIMPLE_ITEM_TINT = 0, ///< pressed or disabled: tinted grey; otherwise white
};

/// A menu item made of one picture (a sprite child at the item's origin). Colour and opacity
/// cascade to the picture, so tinting or fading the item tints or fades the picture.
class CMenuItemSimple : public zen::MenuItem {
public:
    /// Colour of an item at rest.
    static constexpr zen::Color3B kNormalColor{255, 255, 255};
    /// Colour of a pressed or disabled item.
    static constexpr zen::Color3B kGreyColor{166, 166, 166};

    /// Picture from the cached sprite frame `name`; null when there is no such frame.
    static CMenuItemSimple* createWithSpriteFrameName(const std::string& name, zen::Ref* target,
                                                      zen::SelCallFuncO handler);
    /// Picture from the image file `file`; null when it cannot be read.
    static CMenuItemSimple* createWithImage(const std::string& file, zen::Ref* target, zen::SelCallFuncO handler);
    /// Picture built by the caller (it may have children of its own); null without one.
    static CMenuItemSimple* createWithSprite(zen::Sprite* sprite, zen::Ref* target, zen::SelCallFuncO handler);
    /// Picture showing `frame`; null without one.
    static CMenuItemSimple* createWithSpriteFrame(zen::SpriteFrame* frame, zen::Ref* target, zen::SelCallFuncO handler);
    /// Picture showing the whole of `texture`; null without one.
    static CMenuItemSimple* createWithTexture(zen::Texture2D* texture, zen::Ref* target, zen::SelCallFuncO handler);

    /// Sets the handler, takes `sprite` as the picture and turns cascading on; false without a sprite.
    bool initWithSprite(zen::Sprite* sprite, zen::Ref* target, zen::SelCallFuncO handler);

    /// The picture, or null.
    virtual zen::Sprite* getNormalImage() const;
    /// Replaces the picture (the old one is removed; the new one sits at the origin with anchor
    /// (0, 0)); the item takes its content size, zero when null.
    virtual void setNormalImage(zen::Sprite* sprite);
    /// How the item shows its states.
    virtual SimpleItemType getItemType() const;
    virtual void setItemType(SimpleItemType type);

    /// Pressed: grey, then the menu item's own press.
    void select() override;
    /// Released: white again (grey while disabled), then the menu item's own release.
    void unselect() override;
    /// The menu item's own enabling, then white when enabled, grey when disabled.
    void setEnabled(bool enabled) override;

    /// Use the create functions; public for the engine's two-phase construction.
    CMenuItemSimple() = default;

private:
    zen::RefPtr<zen::Sprite> m_pNormalImage;       ///< the picture (also a child)
    SimpleItemType m_eItemType = SIMPLE_ITEM_TINT; ///< how the states show
};
