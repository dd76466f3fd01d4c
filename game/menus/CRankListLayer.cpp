/*
 * Builds the game's hub: background, hero, start panel, a row of four shortcuts and a settings
 * panel that waits off screen. init() loads the sprite sheet, lays everything out and starts the
 * music last. A shortcut's tag leads back to its table entry, which names either a scene to run or
 * the settings panel to toggle. The back key goes first to an open pop-up and otherwise brings up
 * the exit warning.
 */
#include "game/menus/CRankListLayer.h"

#include <climits>
#include <string>

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CActorPictures.h"
#include "game/menus/CSetLayer.h"
#include "game/menus/CStartBottomNode.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CBackClosable.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

struct Shortcut {
    const char* icon;
    const char* caption;
    SceneTag scene; ///< SCENE_NONE for the settings panel
};

// The order decides each shortcut's place on screen and its tag. kLotteryIndex has to follow when
// the SCENE_LOTTERY entry moves, because the sparkles are placed by it.
constexpr Shortcut kShortcuts[CRankListLayer::kShortcutCount] = {
    {"icon_person.png", "word_person.png", SCENE_PERSON_INFO},
    {"icon_pet.png", "word_pet.png", SCENE_PET},
    {"icon_share.png", "word_share.png", SCENE_LOTTERY},
    {"icon_set.png", "word_set.png", SCENE_NONE},
};
// No shortcut has news to announce.
constexpr int kBadgeNumbers[CRankListLayer::kShortcutCount] = {-1, -1, -1, -1};

constexpr const char* kBadgeFont = "ui/rankList/msgFnt.png";
constexpr int kBadgeGlyphW = 12, kBadgeGlyphH = 16;
constexpr int kLotteryIndex = 2;
constexpr float kBobHeight = 30.f, kBobSeconds = 1.f;
// Z-orders: the hero stands behind the shortcut panel; the settings panel covers everything.
constexpr int kActorZ = 1, kPanZ = 2, kShortcutZ = 3, kSparkleZ = 4, kStartPanelZ = 5, kSettingsZ = 10;

// Maps fractions of the display to a position, starting from its left and bottom edges. Values
// above 1 are allowed: 1.5 lies half a display width beyond the right edge.
zen::Vec2 screenAt(float fx, float fy)
{
    return {CDisplay::left + fx * CDisplay::width, CDisplay::bottom + fy * CDisplay::height};
}

zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

} // namespace

CRankListLayer* CRankListLayer::create()
{
    return zen::createObject<CRankListLayer>();
}

CRankListLayer::~CRankListLayer()
{
    // Skipped when the sheet was never loaded, as after a failed base init.
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

bool CRankListLayer::init()
{
    if (!CBaseLayer::init())
        return false;
    // Recorded at once, so that the destructor unloads the sheet even if the layout fails later.
    // The layout needs the sheet first, since it looks up its frames by name.
    m_bSheetLoaded = zen::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheetFile);
    if (!m_bSheetLoaded) {
        zen::log("The hub's pictures are missing.");
        return false;
    }
    if (!initUi())
        return false;
    CPlatformUtil::sharedInstance()->playBackground("bgm/normal.ogg", true);
    return true;
}

int CRankListLayer::badgeNumber(int index)
{
    // -1 stands for no badge, both for a shortcut without news and for an index out of range; 0
    // would still show one.
    return index >= 0 && index < kShortcutCount ? kBadgeNumbers[index] : -1;
}

// [SECTION] Layout

bool CRankListLayer::initUi()
{
    // Two halves of one seamless strip: the second continues above the first on tall screens.
    zen::Sprite* lower = zen::Sprite::create("game/background/background2_1.webp");
    zen::Sprite* upper = zen::Sprite::create("game/background/background2_2.webp");
    if (!lower || !upper)
        return false;
    // Both halves are anchored at their bottom edge, so the upper one starts exactly where the
    // lower one ends: with a lower half 1000 high, at bottom + 1000.
    lower->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    lower->setPosition(CDisplay::cx, CDisplay::bottom);
    upper->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    upper->setPosition(CDisplay::cx, CDisplay::bottom + lower->getContentSize().height);
    addChild(lower);
    addChild(upper);

    zen::Sprite* pan = zen::Sprite::createWithSpriteFrameName("itemPan.png");
    zen::Menu* menu = zen::Menu::create();
    if (!pan || !menu)
        return false;
    pan->setPosition(screenAt(0.5f, 0.3f));
    addChild(pan, kPanZ);
    // At the origin, the menu's coordinates match the layer's. The shortcuts can then use
    // screenAt(), and the sparkles can take over a shortcut's position unchanged.
    menu->setPosition(0.f, 0.f);
    addChild(menu, kShortcutZ);
    for (int i = 0; i < kShortcutCount; ++i)
        if (!addShortcut(menu, i))
            return false;
    // The sparkles are a decoration: the hub works without them.
    if (zen::ParticleSystem* sparkles = zen::ParticleSystem::create("lottery/choujianglizi.plist")) {
        sparkles->setPosition(m_aShortcuts[kLotteryIndex]->getPosition());
        addChild(sparkles, kSparkleZ);
    }

    m_pStartPanel = CStartBottomNode::create();
    if (!m_pStartPanel)
        return false;
    m_pStartPanel->setAnchorPoint(zen::Vec2{0.f, 0.f});
    m_pStartPanel->setPosition(screenAt(0.01f, 0.065f));
    addChild(m_pStartPanel, kStartPanelZ);

    // The hero is optional: without a picture m_pActor stays null and the hub is still built.
    m_pActor = zen::Sprite::create(CActorPictures::body(CArchiveUtil::sharedArchive()->getFirstActor()));
    if (m_pActor) {
        m_pActor->setPosition(CDisplay::cx, CDisplay::cy + 0.1f * CDisplay::height);
        addChild(m_pActor, kActorZ);
        // Up 30 units in one second and down 30 in the next: the moves cancel out, so the hero
        // does not drift however long the loop runs.
        m_pActor->runAction(zen::RepeatForever::create(
            zen::Sequence::create(zen::MoveBy::create(kBobSeconds, zen::Vec2{0.f, kBobHeight}),
                                  zen::MoveBy::create(kBobSeconds, zen::Vec2{0.f, -kBobHeight}))));
    }

    // The shown panel is centred at (0.7 W, 0.5 H) so that all of it stays on screen.
    m_obSetShown = screenAt(0.7f, 0.5f);
    // Centred half a display width past the right edge, a panel no wider than the display is
    // completely out of view.
    m_obSetHidden = screenAt(1.5f, 0.63f);
    m_pSetLayer = CSetLayer::create();
    if (!m_pSetLayer)
        return false;
    m_pSetLayer->setPanelPosition(m_obSetHidden);
    m_pSetLayer->setVisible(false);
    addChild(m_pSetLayer, kSettingsZ);
    return true;
}

// Builds one shortcut as a button whose face carries icon, caption and badge, so they move with
// it. The index is not checked here; the caller's loop keeps it below kShortcutCount.
bool CRankListLayer::addShortcut(zen::Menu* menu, int index)
{
    const Shortcut& shortcut = kShortcuts[index];
    zen::Sprite* face = zen::Sprite::createWithSpriteFrameName("operaItem.png");
    zen::Sprite* icon = zen::Sprite::createWithSpriteFrameName(shortcut.icon);
    zen::Sprite* caption = zen::Sprite::createWithSpriteFrameName(shortcut.caption);
    zen::Sprite* badge = zen::Sprite::createWithSpriteFrameName("msgTip.png");
    if (!face || !icon || !caption || !badge)
        return false;
    icon->setPosition(inside(face, 0.5f, 0.5f));
    face->addChild(icon);
    caption->setPosition(inside(face, 0.5f, 0.2f));
    face->addChild(caption);

    const int count = badgeNumber(index);
    badge->setPosition(inside(face, 0.88f, 0.88f));
    // The badge exists even without news and is merely hidden, so getBadge() returns a sprite for
    // each shortcut that was built.
    badge->setVisible(count >= 0);
    if (count >= 0) {
        zen::LabelFixedWidth* digits = zen::LabelFixedWidth::create(std::to_string(count), kBadgeFont, kBadgeGlyphW,
                                                                    kBadgeGlyphH, '0');
        // Missing digits are tolerated: the badge then appears without a number and the shortcut
        // still works.
        if (digits) {
            digits->setPosition(inside(badge, 0.5f, 0.5f));
            badge->addChild(digits);
        }
    }
    face->addChild(badge, 1);

    CMenuItemSimple* item = CMenuItemSimple::createWithSprite(face, this,
                                                              zen::toSelCallFuncO(&CRankListLayer::menu_callFun));
    if (!item)
        return false;
    item->setTag(kFirstShortcutTag + index);
    // The four centres lie at 0.225, 0.415, 0.605 and 0.795 of the display's width, all at the
    // same height.
    item->setPosition(screenAt(0.225f + 0.19f * static_cast<float>(index), 0.293f));
    menu->addChild(item);
    m_aShortcuts[index] = item;
    m_aBadges[index] = badge;
    return true;
}

zen::MenuItem* CRankListLayer::getShortcut(int index) const
{
    return index >= 0 && index < kShortcutCount ? m_aShortcuts[index] : nullptr;
}

zen::Sprite* CRankListLayer::getBadge(int index) const
{
    return index >= 0 && index < kShortcutCount ? m_aBadges[index] : nullptr;
}

// [SECTION] Input and transitions

void CRankListLayer::menu_callFun(zen::Ref* sender)
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    auto* item = dynamic_cast<zen::Node*>(sender);
    if (!item)
        return;
    // Undoes the offset added in addShortcut(): kFirstShortcutTag + 2 gives index 2, the lottery
    // entry. Foreign tags fall outside the range and are ignored after the click sound.
    const int index = item->getTag() - kFirstShortcutTag;
    if (index < 0 || index >= kShortcutCount)
        return;
    const SceneTag scene = kShortcuts[index].scene;
    if (scene == SCENE_NONE) {
        toggleSettings();
        return;
    }
    // The pet and lottery screens come later; until they are in the scene table their shortcuts
    // only click.
    CSceneManager* scenes = CSceneManager::sharedManager();
    if (scenes->hasFactory(scene))
        scenes->runSceneWithTransitionByTag(scene, true);
}

// Visibility is the only record of whether the panel is open, so position and visibility have to
// change together. init() fails without the panel, which is why the pointer is not tested.
void CRankListLayer::toggleSettings()
{
    if (m_pSetLayer->isVisible()) {
        m_pSetLayer->setVisible(false);
        m_pSetLayer->setPanelPosition(m_obSetHidden);
    } else {
        m_pSetLayer->setVisible(true);
        m_pSetLayer->setPanelPosition(m_obSetShown);
    }
}

void CRankListLayer::onEnterTransitionDidFinish()
{
    CBaseLayer::onEnterTransitionDidFinish();
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    // Cleared only once the hub has fully appeared, and written out right away so that the next
    // start sees it.
    archive->setRunFirstTime(false);
    archive->writeUserConfig();
}

void CRankListLayer::keyBackClicked()
{
    // True means that a pop-up has used the key, so the exit warning must not appear as well.
    if (CBackClosable::takeBackKey())
        return;
    CPlatformUtil::sharedInstance()->showExitWarning();
}
