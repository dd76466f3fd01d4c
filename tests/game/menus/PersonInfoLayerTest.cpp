// The person info screen: the archive's figures, the experience bar, the bullet picture, values
// a damaged archive may hold, and the back button.

#include <string>

#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CPersonInfoLayer.h"
#include "game/menus/CRankListLayer.h"
#include "tests/support/ScreenFixture.h"

namespace {

// Prepares an archive, opens the person info screen on it and compares the labels, pictures and
// experience bar with the stored values. Tests that check figures write to the archive before
// openInfo, which opens the scene and hands back its main layer. Pictures are compared by
// identity: the helpers fetch the expected texture or frame from the shared caches, so a match
// means the screen shows that very image.
class PersonInfoTest : public zrtest::ScreenFixture {
protected:
    CPersonInfoLayer* openInfo()
    {
        if (!openScene(SCENE_PERSON_INFO))
            return nullptr;
        return mainLayerAs<CPersonInfoLayer>();
    }
    static zen::Texture2D* picture(const std::string& file) { return zen::TextureCache::instance().addImage(file); }
    static zen::SpriteFrame* frame(const char* name) { return zen::SpriteFrameCache::instance().getSpriteFrame(name); }
    /// Experience needed by every hero: 100 at level 0, `levelOne` at level 1, 300 at level 2.
    static void heroNeeds(int levelOne)
    {
        // The same row serves three heroes, so the need depends on the level alone: heroNeeds(200)
        // gives each of them [100, 200, 300].
        const std::string row = "[100, " + std::to_string(levelOne) + ", 300]";
        zen::Json table;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(zen::parseJson("[" + row + ", " + row + ", " + row + "]", table));
        archive()->loadActorExpDataFromJson(&table);
    }
};

TEST_F(PersonInfoTest, ShowsTheArchivesFiguresForTheMainHero)
{
    CArchiveUtil* a = archive();
    a->setActorLocked(ACTOR_WOMAN2, false);
    a->setFirstActor(ACTOR_WOMAN2);
    heroNeeds(200);
    // Levels are stored from 0: level 1 picks the 200 column of the table and is shown as 2.
    a->setLevel(ACTOR_WOMAN2, 1);
    a->setExp(ACTOR_WOMAN2, 50);
    a->setAdvanceLevel(ACTOR_WOMAN2, ADVANCE_BULLET, 3);
    setGold(12345);
    setDiamond(67);
    a->setHeighScore(98765);
    a->setHeightDistance(4321);
    a->setTopMonsterScore(555);
    a->setTopGold(890);
    a->setGameTime(14);

    CPersonInfoLayer* info = openInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getLevelLabel()->getString(), "<=>2");
    // 50 of the 200 needed is 25 percent.
    EXPECT_FLOAT_EQ(info->getExpBar()->getPercentage(), 25.f);
    EXPECT_EQ(info->getBulletLevelLabel()->getString(), "4");
    ASSERT_NE(info->getBulletSprite(), nullptr);
    // The stored bullet level 3 counts from 0 as well, so the label reads 4 and the picture name
    // ends in _4.
    EXPECT_EQ(info->getBulletSprite()->getTexture(), picture("game/bullet/bullet3_4.webp"));
    ASSERT_NE(info->getActorSprite(), nullptr);
    EXPECT_EQ(info->getActorSprite()->getTexture(), picture("entrance/actor3.webp"));
    EXPECT_TRUE(info->getNameSprite()->isFrameDisplayed(frame("womanName2.png")));
    EXPECT_TRUE(info->getIconSprite()->isFrameDisplayed(frame("icon_woman2.png")));

    EXPECT_EQ(info->getGoldLabel()->getString(), "12345");
    EXPECT_EQ(info->getDiamondLabel()->getString(), "67");
    EXPECT_EQ(info->getHighScoreLabel()->getString(), "98765");
    EXPECT_EQ(info->getDistanceLabel()->getString(), "4321");
    EXPECT_EQ(info->getMonsterScoreLabel()->getString(), "555");
    EXPECT_EQ(info->getTopGoldLabel()->getString(), "890");
    EXPECT_EQ(info->getGameTimeLabel()->getString(), "14");
    EXPECT_EQ(audio.getMusicPath(), zen::FileUtils::instance().fullPathForFilename("bgm/normal.ogg"));
}

TEST_F(PersonInfoTest, TheExperienceBarIsFullWhenTheLevelNeedsNothing)
{
    struct Case {
        const char* name;
        int exp, need;
        float percent;
    };
    // 30 of 120 gives 25. A need of 0 or less counts as a full bar, which avoids dividing by it,
    // and 500 of 100 is held at 100 instead of reaching 500.
    const Case cases[] = {
        {"part of the bar", 30, 120, 25.f},
        {"nothing yet", 0, 120, 0.f},
        {"a requirement of 0", 0, 0, 100.f},
        {"a negative requirement", 5, -1, 100.f},
        {"more than the level needs", 500, 100, 100.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(CPersonInfoLayer::expPercent(c.exp, c.need), c.percent);
    }

    // On the screen: a table whose level 1 needs 0.
    heroNeeds(0);
    // No first hero is chosen here, so the check relies on the archive starting with ACTOR_MAN. At
    // level 0 the need would be 100 and the bar would not be full.
    archive()->setLevel(ACTOR_MAN, 1);
    CPersonInfoLayer* info = openInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(info->getExpBar()->getPercentage(), 100.f);
}

TEST_F(PersonInfoTest, StoredValuesOutsideTheTablesShowTheNearestPictures)
{
    // A hero number below the range must fall back to the first hero's picture and name.
    archive()->setFirstActor(static_cast<ActorType>(-3));
    archive()->setAdvanceLevel(ACTOR_MAN, ADVANCE_BULLET, 999);
    CPersonInfoLayer* info = openInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getActorSprite()->getTexture(), picture("entrance/actor1.webp"));
    EXPECT_TRUE(info->getNameSprite()->isFrameDisplayed(frame("manName.png")));
    // The highest level is read from the loaded table, so the expected picture and label follow
    // the data. The + 1 turns the stored level into the shown one.
    const AdvanceData* bullet = archive()->findAdvanceData(ACTOR_MAN, ADVANCE_BULLET);
    ASSERT_NE(bullet, nullptr);
    ASSERT_NE(info->getBulletSprite(), nullptr);
    EXPECT_EQ(info->getBulletSprite()->getTexture(),
              picture("game/bullet/bullet1_" + std::to_string(bullet->maxLv + 1) + ".webp"));
    EXPECT_EQ(info->getBulletLevelLabel()->getString(), std::to_string(bullet->maxLv + 1));
}

TEST_F(PersonInfoTest, TheBackButtonReturnsToTheHub)
{
    // The info screen is entered through the hub, so that the back button has a screen to return
    // to.
    ASSERT_TRUE(openScene(SCENE_RANK_LIST));
    auto* hub = mainLayerAs<CRankListLayer>();
    ASSERT_NE(hub, nullptr);
    tapNode(hub->getShortcut(0));
    // The scene change needs time to finish before the new main layer can be looked up.
    stepFor(1.f);
    auto* info = mainLayerAs<CPersonInfoLayer>();
    ASSERT_NE(info, nullptr);
    tapNode(info->getBackButton());
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_RANK_LIST);
    EXPECT_NE(mainLayerAs<CRankListLayer>(), nullptr);
    // Reaching the hub is not enough: the scene record must also end up empty.
    EXPECT_TRUE(CSceneManager::sharedManager()->getSceneRecord().empty());
}

} // namespace
