/*
 * Sells a new bullet attribute to the main hero. init() builds the panel from its sprite sheet,
 * with four priced buttons whose tags lead to the attribute numbers. A press runs menu_choose(),
 * which remembers the pick in m_eChosen and asks in a message box; its ok button leads to
 * confirmChange(), which pays, stores the attribute, tells the upgrade panel and saves. The
 * diamond label follows the archive through the "diamond_change" notification.
 */
#include "game/menus/CAttribute.h"

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CStringSet.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CAttributeDescribe.h"
#include "game/menus/CIntensify.h"
#include "game/menus/CPurchaseLayer.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CMsgBox.h"

namespace {

constexpr const char* kFont = "Arial";
constexpr zen::Color4B kDimColor{0, 0, 0, 200};
// Slot i stands for attribute i + 1, so the fire picture at 0 goes with attribute 1. Reordering
// the pictures alone would sell an attribute other than the one shown.
constexpr const char* kChoicePictures[CAttribute::kChoiceCount] = {"fire_property.png", "water_property.png",
                                                                   "electricity_proterty.png", "dark_property.png"};

// A point at the given fractions of the node's own size, for placing a child: (0.5, 0.92) in a 600
// by 800 node is (300, 736).
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

std::string wholeText(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

/// The attribute's name from the introduction table; "" when its row is missing.
std::string attrName(BulletAttr attr)
{
    const AttrIntroduce* row = CArchiveUtil::sharedArchive()->getAttrIntroduce(attr);
    return row ? row->attrName : std::string();
}

/// `text` with every "{key}" replaced by `value`.
std::string replaced(std::string text, const std::string& key, const std::string& value)
{
    // The search resumes behind the inserted value, so a value that itself contains the key is not
    // replaced again and cannot keep the loop running.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

} // namespace

CAttribute* CAttribute::create()
{
    return zen::createObject<CAttribute>();
}

CAttribute::~CAttribute()
{
    // Set only at the end of init(), so a panel whose init() failed has nothing to remove.
    if (m_bObserving)
        zen::NotificationCenter::getInstance()->removeAllObservers(this);
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

bool CAttribute::init()
{
    if (!CModalLayer::initWithColor(kDimColor))
        return false;
    zen::SpriteFrameCache& cache = zen::SpriteFrameCache::instance();
    // The sheet may already be in the cache for another screen. m_bSheetLoaded then stays false
    // and the destructor leaves the frames to whoever loaded them.
    if (!cache.isSheetLoaded(kSheetFile)) {
        m_bSheetLoaded = cache.addSpriteFramesWithFile(kSheetFile);
        if (!m_bSheetLoaded) {
            zen::log("The attribute panel's pictures are missing.");
            return false;
        }
    }

    zen::Sprite* background = zen::Sprite::create("comm/background1.png");
    zen::Sprite* heading = zen::Sprite::createWithSpriteFrameName("word_propertyChange.png");
    zen::Sprite* pan = zen::Sprite::createWithSpriteFrameName("purchaseJewelPan_property.png");
    zen::Sprite* introBox = zen::Sprite::createWithSpriteFrameName("descri_pan_property.png");
    zen::Menu* menu = zen::Menu::create();
    m_pDiamondLabel = zen::LabelTrueType::create("0", kFont, 24.f);
    if (!background || !heading || !pan || !introBox || !menu || !m_pDiamondLabel)
        return false;
    background->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(background);
    heading->setPosition(inside(background, 0.5f, 0.92f));
    background->addChild(heading);
    pan->setPosition(inside(background, 0.42f, 0.79f));
    background->addChild(pan);
    // Anchored at its right edge, the number grows to the left as it gets longer.
    m_pDiamondLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pDiamondLabel->setPosition(inside(pan, 0.8f, 0.5f));
    pan->addChild(m_pDiamondLabel);
    refreshDiamond();

    introBox->setPosition(inside(background, 0.5f, 0.2f));
    background->addChild(introBox);
    const float boxW = introBox->getContentSize().width;
    m_pIntroLabel = zen::LabelTrueType::create(CStringSet::sharedInstance()->getLocalValue("attr_intro"), kFont, 24.f,
                                               zen::Size{0.7f * boxW, 0.f}, zen::TextAlign::Left);
    if (!m_pIntroLabel)
        return false;
    m_pIntroLabel->setPosition(inside(introBox, 0.5f, 0.5f));
    introBox->addChild(m_pIntroLabel);

    // With the menu at the background's origin, the buttons can be placed in background
    // coordinates.
    menu->setPosition(0.f, 0.f);
    background->addChild(menu, 1);
    setModelMenu(menu);
    const zen::Size& bg = background->getContentSize();
    for (int i = 0; i < kChoiceCount; ++i) {
        zen::Sprite* face = zen::Sprite::createWithSpriteFrameName(kChoicePictures[i]);
        zen::LabelTrueType* price = zen::LabelTrueType::create(wholeText(kChangePrice), kFont, 24.f);
        if (!face || !price)
            return false;
        price->setPosition(inside(face, 0.58f, 0.12f));
        face->addChild(price);
        m_aChoices[i] = CMenuItemSimple::createWithSprite(face, this, zen::toSelCallFuncO(&CAttribute::menu_choose));
        if (!m_aChoices[i])
            return false;
        m_aChoices[i]->setTag(i);
        // The buttons stand at 0.15, 0.38, 0.61 and 0.84 of the background's width for i = 0 to 3.
        m_aChoices[i]->setPosition((0.15f + static_cast<float>(i) * 0.23f) * bg.width, 0.5f * bg.height);
        // An attribute the game cannot name is not offered: its tip would read as nonsense.
        m_aChoices[i]->setEnabled(CArchiveUtil::sharedArchive()->getAttrIntroduce(static_cast<BulletAttr>(i + 1)) !=
                                  nullptr);
        menu->addChild(m_aChoices[i]);
    }
    m_pDescribeButton = CMenuItemSimple::createWithSpriteFrameName("item_find.png", this,
                                                                   zen::toSelCallFuncO(&CAttribute::menu_describe));
    m_pCloseButton = CMenuItemSimple::createWithSpriteFrameName("close_item_property.png", this,
                                                                zen::toSelCallFuncO(&CAttribute::menu_close));
    if (!m_pDescribeButton || !m_pCloseButton)
        return false;
    m_pDescribeButton->setPosition(inside(background, 0.8f, 0.79f));
    menu->addChild(m_pDescribeButton);
    m_pCloseButton->setPosition(inside(background, 0.94f, 0.955f));
    menu->addChild(m_pCloseButton);

    // Registered last, when the label that the callback writes to exists and no later step can
    // fail.
    zen::NotificationCenter::getInstance()->addObserver(this, &CAttribute::onDiamondChange, "diamond_change");
    m_bObserving = true;
    return true;
}

void CAttribute::setIntensifyPtr(CIntensify* owner)
{
    m_pOwner = owner;
}

zen::MenuItem* CAttribute::getChoiceButton(int i) const
{
    return i >= 0 && i < kChoiceCount ? m_aChoices[i] : nullptr;
}

void CAttribute::refreshDiamond()
{
    m_pDiamondLabel->setString(wholeText(CArchiveUtil::sharedArchive()->getDiamond()));
}

void CAttribute::onDiamondChange(zen::Ref*)
{
    refreshDiamond();
}

void CAttribute::menu_choose(zen::Ref* sender)
{
    auto* item = dynamic_cast<zen::Node*>(sender);
    // Tags outside 0 to 3 are dropped before the tag is turned into an attribute; tag 2 gives
    // attribute 3, electricity.
    if (!item || item->getTag() < 0 || item->getTag() >= kChoiceCount)
        return;
    m_eChosen = static_cast<BulletAttr>(item->getTag() + 1);
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // The old attribute in the tip is read from the same hero that confirmChange() will change.
    // Picking the attribute it already has is asked and charged like any other.
    const BulletAttr current = archive->getBulletAttr(archive->getFirstActor());
    std::string text = CStringSet::sharedInstance()->getLocalValue("attr_change_tip");
    text = replaced(text, "{old_attr}", attrName(current));
    text = replaced(text, "{new_attr}", attrName(m_eChosen));
    // Cancel has no callback, so it leaves the archive as it was; m_eChosen keeps the pick until
    // the next press.
    if (CMsgBox* box = CMsgBox::create(text, MSG_BTN_CANCEL, MSG_BTN_OK, this, nullptr,
                                       zen::toSelCallFuncO(&CAttribute::confirmChange)))
        box->show();
}

void CAttribute::confirmChange(zen::Ref*)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // Payment comes first: when it fails, the diamond screen opens and the return leaves the
    // hero's attribute as it was.
    if (!archive->spendDiamond(kChangePrice)) {
        CPurchaseLayer::show(SALE_DIAMOND, true);
        return;
    }
    refreshDiamond();
    zen::NotificationCenter::getInstance()->postNotification("diamond_change", nullptr);
    archive->setBulletAttr(archive->getFirstActor(), m_eChosen);
    if (m_pOwner)
        m_pOwner->changeAttribute(m_eChosen);
    // Saved last, so the written archive holds both the payment and the new attribute.
    archive->saveArchive();
}

void CAttribute::menu_describe(zen::Ref*)
{
    zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    // Without a running scene no page is created. The page becomes a child of the scene, not of
    // this panel, and so is removed by its own close button.
    CAttributeDescribe* page = scene ? CAttributeDescribe::create() : nullptr;
    if (page)
        scene->addChild(page, kZOrder);
}

void CAttribute::menu_close(zen::Ref*)
{
    removeFromParent();
}
