// The hub: its shortcuts, the settings panel and its switches kept in "config.json", the
// first-run flag, the back key and a frame shared with a pop-up's sheet.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/io/Json.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/io/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CGameShopLayer.h"
#include "game/menus/CPersonInfoLayer.h"
#include "game/menus/CRankListLayer.h"
#include "game/menus/CSetLayer.h"
#include "game/menus/CStartBottomNode.h"
#include "tests/support/ScreenFixture.h"

namespace {

/// A screen to stand for one the game does not have yet.
CBaseLayer* standInScreen()
{
    return CPersonInfoLayer::create();
}

class RankListTest : public zrtest::ScreenFixture {
protected:
    /// Opens the hub through the scene manager; null when it did not come.
    CRankListLayer* openHub()
    {
        if (!openScene(SCENE_RANK_LIST))
            return nullptr;
        return mainLayerAs<CRankListLayer>();
    }
    /// "config.json" of the writable folder, parsed (null when missing or broken).
    zen::Json savedConfig() const
    {
        zen::Json root;
        if (!zen::parseJson(readWritable(CArchiveUtil::kUserConfigFileName), root))
            return zen::Json();
        return root;
    }
    /// Taps shortcut `index` of the hub and runs a frame.
    void tapShortcut(CRankListLayer* hub, int index)
    {
        tapNode(hub->getShortcut(index));
        step(1);
    }
    static bool panelOnScreen(const CSetLayer* set)
    {
        const zen::Node* panel = set->getPanel();
        const zen::Vec2 lo = panel->convertToWorldSpace(zen::Vec2{0.f, 0.f});
        const zen::Vec2 hi = panel->convertToWorldSpace(
            zen::Vec2{panel->getContentSize().width, panel->getContentSize().height});
        return lo.x >= CDisplay::left && lo.y >= CDisplay::bottom && hi.x <= CDisplay::right && hi.y <= CDisplay::top;
    }
};

TEST_F(RankListTest, TheHubShowsFourShortcutsWithoutBadgesAndTheHiddenSettingsPanel)
{
    CRankListLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    for (int i = 0; i < CRankListLayer::kShortcutCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(hub->getShortcut(i), nullptr);
        EXPECT_EQ(hub->getShortcut(i)->getTag(), CRankListLayer::kFirstShortcutTag + i);
        EXPECT_FLOAT_EQ(hub->getShortcut(i)->getPositionX(), CDisplay::left + (0.225f + 0.19f * i) * CDisplay::width);
        ASSERT_NE(hub->getBadge(i), nullptr);
        EXPECT_FALSE(hub->getBadge(i)->isVisible());
    }
    ASSERT_NE(hub->getStartPanel(), nullptr);
    EXPECT_FALSE(hub->getSetLayer()->isVisible());
    EXPECT_EQ(hub->getSetLayer()->getPanel()->getPosition(), hub->getSetHiddenPosition());
    EXPECT_EQ(audio.getMusicPath(), zen::FileUtils::instance().fullPathForFilename("bgm/normal.ogg"));
    EXPECT_TRUE(audio.isMusicLooping());
}

TEST_F(RankListTest, TheSettingsShortcutShowsThePanelOnScreenAndASecondPressHidesIt)
{
    CRankListLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    CSetLayer* set = hub->getSetLayer();

    tapShortcut(hub, 3);
    EXPECT_TRUE(set->isVisible());
    EXPECT_EQ(set->getPanel()->getPosition(), hub->getSetShownPosition());
    EXPECT_TRUE(panelOnScreen(set));

    tapShortcut(hub, 3);
    EXPECT_FALSE(set->isVisible());
    EXPECT_EQ(set->getPanel()->getPosition(), hub->getSetHiddenPosition());
    EXPECT_FALSE(panelOnScreen(set));
    EXPECT_EQ(effects("sound/touch.ogg"), 2u);
    EXPECT_EQ(runningTag(), SCENE_RANK_LIST);
}

// Each switch flips its own setting, shows its cross while off and writes "config.json" at once.
TEST_F(RankListTest, TheSwitchesFlipTheirSettingAndPersistInTheConfiguration)
{
    struct Case {
        const char* name;
        int taps;   // presses of the switch
        bool music; // the music switch (else the effects switch)
        int bgmOpen, soundOpen;
    };
    const Case cases[] = {
        {"music off", 1, true, 0, 1},
        {"music off and on again", 2, true, 1, 1},
        {"effects off", 1, false, 1, 0},
        {"effects off and on again", 2, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archive()->setBgmOpen(true);
        archive()->setSoundOpen(true);
        CRankListLayer* hub = openHub();
        ASSERT_NE(hub, nullptr);
        tapShortcut(hub, 3);
        CSetLayer* set = hub->getSetLayer();
        for (int i = 0; i < c.taps; ++i) {
            tapNode(c.music ? set->getMusicButton() : set->getEffectButton());
            step(1);
        }
        const zen::Json config = savedConfig();
        ASSERT_TRUE(config.is_object());
        EXPECT_EQ(config["bgmOpen"], c.bgmOpen);
        EXPECT_EQ(config["soundOpen"], c.soundOpen);
        EXPECT_EQ(set->getMusicCross()->isVisible(), c.bgmOpen == 0);
        EXPECT_EQ(set->getEffectCross()->isVisible(), c.soundOpen == 0);
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.bgmOpen == 1);
    }
}

TEST_F(RankListTest, ThePanelBuiltWithASwitchOffShowsItsCross)
{
    archive()->setBgmOpen(false);
    CRankListLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->getSetLayer()->getMusicCross()->isVisible());
    EXPECT_FALSE(hub->getSetLayer()->getEffectCross()->isVisible());
}

TEST_F(RankListTest, TheOpenPanelTakesOnlyTouchesThatBeginOnIt)
{
    CRankListLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    tapShortcut(hub, 3);
    CSetLayer* set = hub->getSetLayer();

    // A tap on the panel beside its buttons is swallowed: nothing flips, the hub stays.
    const zen::Node* panel = set->getPanel();
    tapAt(panel->convertToWorldSpace(zen::Vec2{panel->getContentSize().width * 0.5f, 8.f}));
    step(1);
    EXPECT_TRUE(archive()->getBgmOpen());
    EXPECT_TRUE(archive()->getSoundOpen());
    EXPECT_EQ(effects("sound/touch.ogg"), 1u);

    // The hub's own buttons still work while the panel is open.
    tapShortcut(hub, 0);
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_PERSON_INFO);
}

TEST_F(RankListTest, TheHiddenPanelsSwitchesCannotBePressed)
{
    CRankListLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    CSetLayer* set = hub->getSetLayer();
    // Where the music switch would be while shown.
    const zen::Vec2 offset = set->getMusicButton()->getPosition() - set->getPanel()->getAnchorPointInPoints();
    tapAt(hub->getSetShownPosition() + offset);
    step(1);
    EXPECT_TRUE(archive()->getBgmOpen());
    EXPECT_FALSE(set->isMenuTouched());
}

// The person info shortcut opens its screen; the pet and lottery screens open only once the
// scene table has them, and until then their shortcuts only click.
TEST_F(RankListTest, ShortcutsOpenTheirScreensWhenTheGameHasThem)
{
    struct Case {
        const char* name;
        int index;
        SceneTag scene;
        bool registered;
    };
    const Case cases[] = {
        {"person info", 0, SCENE_PERSON_INFO, true},
        {"pets before their screen exists", 1, SCENE_PET, false},
        {"lottery before its screen exists", 2, SCENE_LOTTERY, false},
        {"pets once their screen exists", 1, SCENE_PET, true},
        {"lottery once its screen exists", 2, SCENE_LOTTERY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneManager* scenes = CSceneManager::sharedManager();
        scenes->restoreDefaults();
        if (c.scene != SCENE_PERSON_INFO)
            scenes->setFactory(c.scene, c.registered ? &standInScreen : nullptr);
        CRankListLayer* hub = openHub();
        ASSERT_NE(hub, nullptr);
        const std::size_t clicks = effects("sound/touch.ogg");
        tapShortcut(hub, c.index);
        stepFor(1.f);
        EXPECT_EQ(effects("sound/touch.ogg"), clicks + 1);
        if (c.registered) {
            EXPECT_EQ(runningTag(), c.scene);
            ASSERT_FALSE(scenes->getSceneRecord().empty());
            EXPECT_EQ(scenes->getSceneRecord().back(), SCENE_RANK_LIST);
        } else {
            EXPECT_EQ(runningTag(), SCENE_RANK_LIST);
            EXPECT_EQ(mainLayerAs<CRankListLayer>(), hub);
        }
    }
}

TEST_F(RankListTest, TheFirstRunFlagIsClearedOnceTheHubHasFinishedEntering)
{
    archive()->loadUserConfig(); // a fresh folder: everything on, first run
    ASSERT_EQ(savedConfig()["runFirstTime"], 1);
    CSceneManager::sharedManager()->runSceneByTag(SCENE_ENTRANCE, false);
    step(1);
    CSceneManager::sharedManager()->runSceneByTag(SCENE_RANK_LIST, true);
    step(2);
    // The hub is built and fading in: not yet.
    EXPECT_TRUE(archive()->getRunFirstTime());
    EXPECT_EQ(savedConfig()["runFirstTime"], 1);
    stepFor(0.5f);
    ASSERT_NE(mainLayerAs<CRankListLayer>(), nullptr);
    EXPECT_FALSE(archive()->getRunFirstTime());
    EXPECT_EQ(savedConfig()["runFirstTime"], 0);
    EXPECT_EQ(savedConfig()["bgmOpen"], 1);
}

TEST_F(RankListTest, TheBackKeyAsksTheHostWhetherToQuit)
{
    ASSERT_NE(openHub(), nullptr);
    zen::Director::getInstance()->getKeypadDispatcher()->keyBackClicked();
    step(2);
    EXPECT_EQ(host.countCalls("showExitWarning"), 1u);
    EXPECT_EQ(runningTag(), SCENE_RANK_LIST);
}

TEST_F(RankListTest, AStoredMainHeroOutsideTheHeroesShowsTheFirstHero)
{
    archive()->setFirstActor(static_cast<ActorType>(7));
    CRankListLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->getActorSprite(), nullptr);
    EXPECT_EQ(hub->getActorSprite()->getTexture(), zen::TextureCache::instance().addImage("entrance/actor1.webp"));
}

// Closing a pop-up whose sheet was loaded after the screen's own and shares a frame name with it
// must leave that name to the screen below.
TEST_F(RankListTest, APopUpsSheetSharingAFrameNameLeavesItToTheScreenBelow)
{
    ASSERT_TRUE(openScene(SCENE_PERSON_INFO));
    auto* info = mainLayerAs<CPersonInfoLayer>();
    ASSERT_NE(info, nullptr);
    zen::SpriteFrameCache& frames = zen::SpriteFrameCache::instance();
    zen::Texture2D* ownSheet = frames.getSpriteFrame("btn_back.png")->getTexture();

    {
        zen::RefPtr<CGameShopLayer> popUp = CGameShopLayer::create();
        ASSERT_TRUE(popUp);
        runningScene()->addChild(popUp.get(), 100);
        step(1);
        // The later sheet serves the shared name meanwhile.
        EXPECT_NE(frames.getSpriteFrame("btn_back.png")->getTexture(), ownSheet);
        popUp->removeFromParent();
    }
    step(1);

    ASSERT_TRUE(frames.hasFrame("btn_back.png"));
    EXPECT_EQ(frames.getSpriteFrame("btn_back.png")->getTexture(), ownSheet);
    EXPECT_NE(zen::Sprite::createWithSpriteFrameName("btn_back.png"), nullptr);
}

} // namespace
