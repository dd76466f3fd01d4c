/*
 * Shows the five attribute pictures in one column over a dimmed screen, with a close button.
 * init() makes sure the sprite sheet shared with CAttribute is in the cache, then builds the
 * background and everything on it. The destructor unloads the sheet only when this page was the
 * one to load it, since the panel beneath may still draw from it.
 */
#include "game/menus/CAttributeDescribe.h"

#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/menus/CAttribute.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

constexpr zen::Color4B kDimColor{0, 0, 0, 200};

zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

} // namespace

// The order is the page's layout from top to bottom. It differs from the button order in
// CAttribute, as electricity comes before water here, so an index into this table cannot serve as
// a button tag.
const char* const CAttributeDescribe::kPictures[kPictureCount] = {"empty_property_desc.png", "fire_property_desc.png",
                                                                  "electri_property_desc.png",
                                                                  "water_property_desc.png", "dark_property_desc.png"};

CAttributeDescribe* CAttributeDescribe::create()
{
    return zen::createObject<CAttributeDescribe>();
}

CAttributeDescribe::~CAttributeDescribe()
{
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(CAttribute::kSheetFile);
}

bool CAttributeDescribe::init()
{
    if (!CModalLayer::initWithColor(kDimColor))
        return false;
    zen::SpriteFrameCache& cache = zen::SpriteFrameCache::instance();
    // Usually the attribute panel below has the sheet loaded already; it must outlive this page.
    if (!cache.isSheetLoaded(CAttribute::kSheetFile)) {
        // When loading fails the flag stays false, so the destructor unloads nothing.
        m_bSheetLoaded = cache.addSpriteFramesWithFile(CAttribute::kSheetFile);
        if (!m_bSheetLoaded) {
            zen::log("The attribute page's pictures are missing.");
            return false;
        }
    }
    m_pBackground = zen::Sprite::create("ui/attribute/AttributeShowBg.png");
    zen::Sprite* heading = zen::Sprite::createWithSpriteFrameName("word_attributeDesc_Title.png");
    zen::Menu* menu = zen::Menu::create();
    m_pCloseButton = CMenuItemSimple::createWithSpriteFrameName("close_item_property.png", this,
                                                                zen::toSelCallFuncO(&CAttributeDescribe::menu_close));
    // Checked together before any of them is used; the positions below are all taken from the
    // background's size.
    if (!m_pBackground || !heading || !menu || !m_pCloseButton)
        return false;
    m_pBackground->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(m_pBackground);
    heading->setPosition(inside(m_pBackground, 0.5f, 0.91f));
    m_pBackground->addChild(heading);
    for (int i = 0; i < kPictureCount; ++i) {
        m_aPictures[i] = zen::Sprite::createWithSpriteFrameName(kPictures[i]);
        if (!m_aPictures[i])
            return false;
        // Each picture sits 0.15 of the background's height below the one before: 0.76, 0.61,
        // 0.46, 0.31 and 0.16 for i = 0 to 4.
        m_aPictures[i]->setPosition(inside(m_pBackground, 0.5f, 0.76f - static_cast<float>(i) * 0.15f));
        m_pBackground->addChild(m_aPictures[i]);
    }
    menu->setPosition(0.f, 0.f);
    m_pBackground->addChild(menu, 1);
    setModelMenu(menu);
    m_pCloseButton->setPosition(inside(m_pBackground, 0.93f, 0.95f));
    menu->addChild(m_pCloseButton);
    return true;
}

zen::Sprite* CAttributeDescribe::getPicture(int i) const
{
    return i >= 0 && i < kPictureCount ? m_aPictures[i] : nullptr;
}

void CAttributeDescribe::menu_close(zen::Ref*)
{
    removeFromParent();
}
