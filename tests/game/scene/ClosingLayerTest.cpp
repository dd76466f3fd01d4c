// The results screen: experience applied to the main hero and the two pets and saved at build,
// the bar segments and their timings, the level-up effect, the counting of the figures, the
// rewarded-video bonus and the ready button.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ResultScreenFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/SkeletonNode.h"
#include "game/scene/CClosingLayer.h"

using namespace zrtest;

namespace {

using Segments = std::vector<CClosingLayer::ExpProg>;

// Copies the layer's list into a vector, so it can be compared with the braced tables and printed
// by describe().
Segments listed(const std::list<CClosingLayer::ExpProg>& segments)
{
    return Segments(segments.begin(), segments.end());
}

std::string describe(const Segments& segments)
{
    std::string out;
    for (const auto& s : segments)
        out += "(" + std::to_string(s.start) + ", " + std::to_string(s.end) + ", " + std::to_string(s.level) + ") ";
    return out;
}

// Results travel through the archive: setHero() and setResults() must run before open() or
// build(), because the layer reads them, and applies the experience, while it is being created.
class ClosingTest : public ScreenTestBase {
protected:
    static void setHero(int level, int exp)
    {
        archive()->setLevel(ACTOR_MAN, level);
        archive()->setExp(ACTOR_MAN, exp);
    }
    static void setResults(int distance, int fight, int total, int gold, float levelAddn, float exp)
    {
        CArchiveUtil* a = archive();
        a->setTempDistance(distance);
        a->setTempFightScore(fight);
        a->setTempTotalScore(total);
        a->setTempGold(gold);
        a->setTempLevelAddn(levelAddn);
        a->setTempExp(exp);
    }
    /// Builds the screen and shows it in a running scene.
    CClosingLayer* open()
    {
        CClosingLayer* layer = CClosingLayer::create();
        EXPECT_NE(layer, nullptr);
        // EXPECT_NE does not stop the function, so a failed creation has to be kept away from
        // runScreen().
        if (layer)
            runScreen(layer);
        return layer;
    }
    /// Builds the screen without running it: its schedules and actions wait, so the counting
    /// can be stepped by hand.
    zen::RefPtr<CClosingLayer> build()
    {
        zen::RefPtr<CClosingLayer> layer = CClosingLayer::create();
        EXPECT_TRUE(layer);
        return layer;
    }
};

// ---- segments ------------------------------------------------------------------------------------

struct HeroCase {
    const char* name;
    int level, exp, gain;
    Segments expected;
};

// The fixture's levels 0 to 3 take 100, 200, 400 and 800 points. In "two levels", 50 + 350 makes
// 400: the first 100 and 200 fill two bars, and the remaining 100 of 400 give 25 percent at level
// 2. Landing exactly on a new level adds an empty segment that shows it.
TEST_F(ClosingTest, HeroSegmentsFollowTheLevelsCrossed)
{
    const HeroCase cases[] = {
        {"no gain below the top", 0, 50, 0, {{50, 50, 0}}},
        {"within a level", 1, 50, 100, {{25, 75, 1}}},
        {"exactly one level", 0, 50, 50, {{50, 100, 0}, {0, 0, 1}}},
        {"two levels", 0, 50, 350, {{50, 100, 0}, {0, 100, 1}, {0, 25, 2}}},
        {"into the top with a full bar", 2, 0, 1200, {{0, 100, 2}, {0, 100, 3}}},
        {"into the top short of a full bar", 2, 0, 500, {{0, 100, 2}}},
        {"at the top", 3, 800, 50, {}},
        {"at the top without gain", 3, 800, 0, {}},
    };
    // The layer is built with no gain, so construction changes nothing; each case then sets the
    // hero and calls the calculation directly. Every call has to replace the previous list, or
    // segments would pile up between cases.
    setResults(0, 0, 0, 0, 0.f, 0.f);
    zen::RefPtr<CClosingLayer> layer = build();
    ASSERT_TRUE(layer);
    for (const HeroCase& c : cases) {
        setHero(c.level, c.exp);
        layer->calculateExpProgress(c.gain);
        const Segments got = listed(layer->getHeroSegments());
        EXPECT_EQ(got, c.expected) << c.name << ": " << describe(got);
    }
}

struct PetCase {
    const char* name;
    int level, exp, gain;
    Segments expected;
};

// Pet levels 0, 1 and 3 take 60, 80 and 100 points. A gain of 200 fills 60 and 80, and level 2 is
// a gate: its bar is shown full and the rest of the gain goes no further. A pet already on the
// gate, marked by experience -1, gets no segments at all.
TEST_F(ClosingTest, PetSegmentsStopAtAGateOrTheTop)
{
    const PetCase cases[] = {
        {"no gain", 0, 30, 0, {{50, 50, 0}}},
        {"exactly one level", 0, 30, 30, {{50, 100, 0}, {0, 0, 1}}},
        {"up to a fusion gate", 0, 0, 200, {{0, 100, 0}, {0, 100, 1}, {0, 100, 2}}},
        {"standing on a gate", 2, -1, 50, {}},
        {"up to the top", 3, 50, 100, {{50, 100, 3}, {0, 100, 4}}},
    };
    setResults(0, 0, 0, 0, 0.f, 0.f);
    ownPet(1, 2, 0, 0, PET_FOLLOW_LEFT);
    zen::RefPtr<CClosingLayer> layer = build();
    ASSERT_TRUE(layer);
    for (const PetCase& c : cases) {
        archive()->setPetLevel(1, c.level);
        archive()->setPetExp(1, c.exp);
        layer->calculatePetExpProgress(PET_FOLLOW_LEFT, c.gain);
        const Segments got = listed(layer->getPetSegments(PET_FOLLOW_LEFT));
        EXPECT_EQ(got, c.expected) << c.name << ": " << describe(got);
    }
}

TEST_F(ClosingTest, EmptyAndLockedPetSlotsShowNothingAndGainNothing)
{
    // There are 300 points to hand out, so a pet that wrongly took part would show it in its
    // experience or level.
    setResults(0, 0, 0, 0, 0.f, 300.f);
    ownPet(1, 2, 0, 10, PET_FOLLOW_LEFT);
    archive()->setFollowPetId(PET_FOLLOW_LEFT, 0); // owned, but not following
    ASSERT_FALSE(archive()->isRightPetSoltUnlock());
    CClosingLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    for (PetFollowType slot : {PET_FOLLOW_LEFT, PET_FOLLOW_RIGHT}) {
        // A slot without a following pet has neither bar nor label, so code walking over the slots
        // must expect null here.
        EXPECT_EQ(layer->getPetBar(slot), nullptr);
        EXPECT_EQ(layer->getPetLevelLabel(slot), nullptr);
        EXPECT_TRUE(layer->getPetSegments(slot).empty());
    }
    EXPECT_EQ(archive()->getPetExp(1), 10);
    EXPECT_EQ(archive()->getPetLevel(1), 0);
}

// ---- what is applied and saved ------------------------------------------------------------------

TEST_F(ClosingTest, BuildingAppliesTheExperienceToTheHeroAndBothPetsAndSaves)
{
    setHero(0, 50);
    // The hero's 50 + 350 makes 400: levels 0 and 1 take 300, which leaves 100 at level 2. Hero
    // and pets each receive the full 350; it is not shared out between them.
    setResults(900, 300, 1500, 77, 0.005f, 350.9f); // cut to 350
    archive()->setFollowPetId(PET_FOLLOW_RIGHT, 0);
    ownPet(1, 3, 0, 30, PET_FOLLOW_LEFT);
    ownPet(2, 5, 3, 0, PET_FOLLOW_RIGHT);
    CClosingLayer* layer = open();
    ASSERT_NE(layer, nullptr);

    EXPECT_EQ(archive()->getLevel(ACTOR_MAN), 2);
    // Called with an actor, getPetExp() gives the hero's experience; the saved "exp" of actor_0
    // below has the same value.
    EXPECT_EQ(archive()->getPetExp(ACTOR_MAN), 100);
    // 30 + 350 fills levels 0 and 1 and stops on the gate at level 2.
    EXPECT_EQ(archive()->getPetLevel(1), 2);
    EXPECT_EQ(archive()->getPetExp(1), -1);
    // 350 fills level 3 and reaches the top.
    EXPECT_EQ(archive()->getPetLevel(2), 4);

    // Reading the saved data, not the archive in memory, shows that building the screen alone is
    // enough to save, before any button is pressed.
    const zen::Json saved = savedArchiveData();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["actor_0"]["level"], 2);
    EXPECT_EQ(saved["actor_0"]["exp"], 100);
    ASSERT_TRUE(saved["pet"].is_array());
    ASSERT_EQ(saved["pet"].size(), 2u);
    EXPECT_EQ(saved["pet"][0]["level"], 2);
    EXPECT_EQ(saved["pet"][1]["level"], 4);
    // The gold of the run is not the screen's to add.
    EXPECT_EQ(saved["gold"], 2000);
}

TEST_F(ClosingTest, TheMainHeroGainsTheExperienceEvenWhenTheSpareFinishedTheRun)
{
    archive()->setActorLocked(ACTOR_WOMAN, false);
    // The first actor, not the selected one, receives the points. Of the 150, level 0 takes 100,
    // which leaves 50 at level 1.
    archive()->setFirstActor(ACTOR_WOMAN);
    archive()->setSelectActor(ACTOR_MAN); // the relay left the other hero in play
    setResults(0, 0, 0, 0, 0.f, 150.f);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(archive()->getLevel(ACTOR_WOMAN), 1);
    EXPECT_EQ(archive()->getPetExp(ACTOR_WOMAN), 50);
    EXPECT_EQ(archive()->getLevel(ACTOR_MAN), 0);
    EXPECT_EQ(archive()->getPetExp(ACTOR_MAN), 0);
}

TEST_F(ClosingTest, LabelsShowTheRunsResultsAndTheRecords)
{
    setHero(2, 200);
    archive()->setHeighScore(98765);
    setResults(0, 0, 0, 4321, 0.015f, 0.f);
    ownPet(1, 4, 1, 40, PET_FOLLOW_LEFT);
    archive()->setFollowPetId(PET_FOLLOW_RIGHT, 0);
    ownPet(2, 6, 2, -1, PET_FOLLOW_RIGHT);
    zen::RefPtr<CClosingLayer> layer = build();
    ASSERT_TRUE(layer);

    // Levels count from 0 but are displayed from 1, so level 2 reads as 3. The bar stands at 200
    // of 400 points, or 50 percent.
    EXPECT_EQ(layer->getLevelLabel()->getString(), "<=>3");
    EXPECT_FLOAT_EQ(layer->getHeroBar()->getPercentage(), 50.f);
    // The bonus is stored as a fraction and shown as a percentage: 0.015 becomes 1.5.
    EXPECT_EQ(layer->getLevelAddnLabel()->getString(), "1.5;");
    EXPECT_EQ(layer->getBestScoreLabel()->getString(), "98765");
    EXPECT_EQ(layer->getGoldLabel()->getString(), "4321");
    // The figures still read 0 because build() does not run the screen, so no counting step has
    // taken place.
    for (zen::LabelFixedWidth* figure :
         {layer->getDistanceLabel(), layer->getFightScoreLabel(), layer->getTotalScoreLabel()})
        EXPECT_EQ(figure->getString(), "0");
    EXPECT_EQ(layer->getBestScoreLabel()->getFirstChar(), '0');
    EXPECT_EQ(layer->getDistanceLabel()->getFirstChar(), '.');

    // Pets show their state before the run's experience: level 1 at 40 of 80; a pet on a gate full.
    ASSERT_NE(layer->getPetBar(PET_FOLLOW_LEFT), nullptr);
    EXPECT_EQ(layer->getPetLevelLabel(PET_FOLLOW_LEFT)->getString(), "<=>2");
    EXPECT_FLOAT_EQ(layer->getPetBar(PET_FOLLOW_LEFT)->getPercentage(), 50.f);
    ASSERT_NE(layer->getPetBar(PET_FOLLOW_RIGHT), nullptr);
    EXPECT_EQ(layer->getPetLevelLabel(PET_FOLLOW_RIGHT)->getString(), "<=>3");
    EXPECT_FLOAT_EQ(layer->getPetBar(PET_FOLLOW_RIGHT)->getPercentage(), 100.f);
}

// ---- the hero's bar --------------------------------------------------------------------------------

TEST_F(ClosingTest, TwoLevelsPlayThreeSegmentsWithALevelUpEffectBetweenThem)
{
    // Three segments follow: 50 to 100, 0 to 100 and 0 to 25. They last 0.5 s, 1 s and 1 s, so the
    // bar changes segment at 0.5 s and 1.5 s and is done at 2.5 s. The waits below stop shortly
    // before or after these moments.
    setHero(0, 50);
    setResults(10, 10, 10, 0, 0.f, 350.f);
    CClosingLayer* layer = open();
    ASSERT_NE(layer, nullptr);

    // The first segment (50 → 100 at level 0) plays from the start.
    EXPECT_EQ(layer->getLevelLabel()->getString(), "<=>1");
    // A segment leaves the list as soon as it starts to play, so only the two that are still to
    // come are listed.
    EXPECT_EQ(listed(layer->getHeroSegments()), (Segments{{0, 100, 1}, {0, 25, 2}}));
    EXPECT_EQ(layer->getState(), CClosingLayer::FNT_WAIT_HERO);
    EXPECT_EQ(layer->getLevelUpEffect(), nullptr);

    runFor(0.25f); // half of its (100 - 50) / 100 s
    EXPECT_NEAR(layer->getHeroBar()->getPercentage(), 75.f, 3.f);

    runFor(0.35f); // past 0.5 s: level 1 fills in a whole second
    EXPECT_EQ(layer->getLevelLabel()->getString(), "<=>2");
    EXPECT_EQ(effects("sound/actor_upgrade.ogg"), 1u);
    // The effect is created at the first level-up; up to then the getter returns null.
    ASSERT_NE(layer->getLevelUpEffect(), nullptr);
    EXPECT_EQ(layer->getLevelUpEffect()->getParent(), layer->getPanel());
    EXPECT_EQ(layer->getLevelUpEffect()->getZOrder(), CClosingLayer::kLevelUpZOrder);
    EXPECT_TRUE(layer->getLevelUpEffect()->getAnimation()->isPlaying());
    EXPECT_EQ(layer->getLevelUpEffect()->getAnimation()->getCurrentMovementIndex(), 0);

    runFor(0.8f); // 1.4 s: still filling level 1
    EXPECT_EQ(layer->getLevelLabel()->getString(), "<=>2");
    runFor(0.2f); // 1.6 s: the last segment, 0 → 25 at level 2, in one second
    EXPECT_EQ(layer->getLevelLabel()->getString(), "<=>3");
    EXPECT_EQ(effects("sound/actor_upgrade.ogg"), 2u);
    // The pointer is kept to show at the end that the second level-up replayed this node instead
    // of making another.
    zen::SkeletonNode* effect = layer->getLevelUpEffect();

    runFor(0.8f); // 2.4 s
    EXPECT_EQ(layer->getState(), CClosingLayer::FNT_WAIT_HERO);
    runFor(0.2f); // 2.6 s: the bar is done, the counting runs
    EXPECT_NE(layer->getState(), CClosingLayer::FNT_WAIT_HERO);
    EXPECT_FLOAT_EQ(layer->getHeroBar()->getPercentage(), 25.f);
    EXPECT_EQ(layer->getLevelUpEffect(), effect) << "the effect is made once and replayed";
    EXPECT_EQ(effects("sound/actor_upgrade.ogg"), 2u);
}

// Without a gain, the bar still gets one segment, from 50 to 50 percent, which takes a full
// second. The list is empty from the start because that segment is already playing.
TEST_F(ClosingTest, NoGainStillPlaysOneSecondBeforeTheCounting)
{
    setHero(1, 100);
    setResults(10, 10, 10, 0, 0.f, 0.f);
    CClosingLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getHeroSegments().empty());
    runFor(0.9f);
    EXPECT_EQ(layer->getState(), CClosingLayer::FNT_WAIT_HERO);
    EXPECT_FLOAT_EQ(layer->getHeroBar()->getPercentage(), 50.f);
    runFor(0.2f);
    EXPECT_NE(layer->getState(), CClosingLayer::FNT_WAIT_HERO);
    EXPECT_EQ(effects("sound/actor_upgrade.ogg"), 0u);
    EXPECT_EQ(layer->getLevelUpEffect(), nullptr);
}

// At the top there is no segment to wait for, so creating the layer moves the state straight to
// the distance figure, before the screen has run a single frame. The 500 points change nothing.
TEST_F(ClosingTest, AHeroAtTheTopStartsTheCountingAtOnce)
{
    setHero(3, 800);
    setResults(10, 10, 10, 0, 0.f, 500.f);
    zen::RefPtr<CClosingLayer> layer = build();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getState(), CClosingLayer::FNT_DISTANCE);
    EXPECT_FLOAT_EQ(layer->getHeroBar()->getPercentage(), 100.f);
    EXPECT_EQ(layer->getLevelLabel()->getString(), "<=>4");
    EXPECT_EQ(archive()->getLevel(ACTOR_MAN), 3);
}

// ---- counting -----------------------------------------------------------------------------------

struct CountCase {
    int target;
    int steps;         ///< counting steps until the figure is shown
    const char* first; ///< label after the first step
    const char* last;  ///< label once reached
};

/// Steps the counting until the state leaves `state`; the label after each step.
std::vector<std::string> countWhile(CClosingLayer* layer, CClosingLayer::FntType state, zen::LabelFixedWidth* label)
{
    std::vector<std::string> shown;
    // The limit of 1000 ends the loop even if the state never moves on; the test then fails on the
    // number of steps instead of hanging.
    while (layer->getState() == state && shown.size() < 1000) {
        layer->countStep(1.f / 60.f);
        shown.push_back(label->getString());
    }
    return shown;
}

// The expected values fit a step of target / 40 + 1 in whole numbers. For 4000 that is 101, which
// needs 40 steps; for 39 it is 1 and for 40 it is 2, hence 39 and 20 steps. The last step is
// capped, so the figure ends on the target itself.
TEST_F(ClosingTest, FiguresCountUpInAboutFortySteps)
{
    const CountCase distances[] = {
        {0, 1, "0:", "0:"},
        {4000, 40, "101:", "4000:"}, // steps of 101
        {39, 39, "1:", "39:"},
        {40, 20, "2:", "40:"},
    };
    for (const CountCase& c : distances) {
        // A hero at the top skips the bar, so the counting can be stepped right after build().
        setHero(3, 800);
        setResults(c.target, 81, 5, 0, 0.f, 0.f);
        zen::RefPtr<CClosingLayer> layer = build();
        ASSERT_TRUE(layer);
        const auto shown = countWhile(layer.get(), CClosingLayer::FNT_DISTANCE, layer->getDistanceLabel());
        ASSERT_EQ(static_cast<int>(shown.size()), c.steps) << c.target;
        EXPECT_EQ(shown.front(), c.first) << c.target;
        EXPECT_EQ(shown.back(), c.last) << c.target;
        EXPECT_EQ(layer->getState(), CClosingLayer::FNT_FIGHT_SCORE);
        // The counter is shared by the figures and has to be back at 0 before the next one starts;
        // otherwise the fight score would begin at the distance.
        EXPECT_EQ(layer->getCounter(), 0);

        const auto fight = countWhile(layer.get(), CClosingLayer::FNT_FIGHT_SCORE, layer->getFightScoreLabel());
        EXPECT_EQ(fight.size(), 27u); // steps of 3 up to 81
        EXPECT_EQ(fight.back(), "81");
        EXPECT_EQ(layer->getState(), CClosingLayer::FNT_PAUSE);
        // A single step takes the state through the pause, between the fight score and the total.
        layer->countStep(1.f / 60.f);
        EXPECT_EQ(layer->getState(), CClosingLayer::FNT_TOTAL_SCORE);
        const auto total = countWhile(layer.get(), CClosingLayer::FNT_TOTAL_SCORE, layer->getTotalScoreLabel());
        EXPECT_EQ(total, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        EXPECT_EQ(layer->getState(), CClosingLayer::FNT_PETS);
    }
}

TEST_F(ClosingTest, ThePetsBarsPlayWhenTheCountingIsOver)
{
    setHero(3, 800);
    setResults(0, 0, 0, 0, 0.f, 60.f);
    ownPet(1, 2, 0, 30, PET_FOLLOW_LEFT);
    CClosingLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    // The pet's 30 + 60 points finish level 0 at 60 and leave 30 of the 80 for level 1, which is
    // 37.5 percent. Both segments are worked out at build but wait until the figures are done.
    EXPECT_EQ(listed(layer->getPetSegments(PET_FOLLOW_LEFT)), (Segments{{50, 100, 0}, {0, 37.5f, 1}}));

    frames(8); // distance, fight score, pause, total score, then the pets
    EXPECT_EQ(layer->getState(), CClosingLayer::FNT_PETS);
    // The counting takes itself off the schedule once the pets' turn comes, so no further step can
    // start their bars again.
    EXPECT_FALSE(layer->isScheduled(&CClosingLayer::countStep));
    EXPECT_EQ(listed(layer->getPetSegments(PET_FOLLOW_LEFT)), (Segments{{0, 37.5f, 1}}));
    EXPECT_EQ(layer->getPetLevelLabel(PET_FOLLOW_LEFT)->getString(), "<=>1");

    runFor(0.6f);
    EXPECT_EQ(layer->getPetLevelLabel(PET_FOLLOW_LEFT)->getString(), "<=>2");
    EXPECT_TRUE(layer->getPetSegments(PET_FOLLOW_LEFT).empty());
    // Together with the 0.6 s before, this makes 1.7 s, past the 0.5 s of the first segment and
    // the 1 s of the second.
    runFor(1.1f);
    EXPECT_FLOAT_EQ(layer->getPetBar(PET_FOLLOW_LEFT)->getPercentage(), 37.5f);
    EXPECT_EQ(effects("sound/actor_upgrade.ogg"), 0u) << "pets level up without the effect";
}

// ---- buttons, rewards, music, resources ---------------------------------------------------------------

TEST_F(ClosingTest, RewardedVideosAddGoldWhileTheScreenIsUp)
{
    setResults(0, 0, 0, 0, 0.f, 0.f);
    CClosingLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    CPlatformUtil::sharedInstance()->completeRewardVideo();
    CPlatformUtil::sharedInstance()->completeRewardVideo();
    // Each finished video pays kRewardVideoGold and is saved at once: two of them take the
    // fixture's 2000 to 2200.
    EXPECT_EQ(archive()->getGold(), 2000 + 2 * CClosingLayer::kRewardVideoGold);
    EXPECT_EQ(savedArchiveData()["gold"], 2200);

    runScreen(); // the results screen goes away
    // Draining the pool releases the replaced layer, so the third video finds nobody listening and
    // the gold stays at 2200.
    zen::AutoreleasePool::instance().drain();
    CPlatformUtil::sharedInstance()->completeRewardVideo();
    EXPECT_EQ(archive()->getGold(), 2200);
}

TEST_F(ClosingTest, TheReadyButtonLeavesForTheReadyScreenAndKeepsTheExperience)
{
    // The ready screen is not written yet: a plain screen stands in for it.
    CSceneManager::sharedManager()->setFactory(SCENE_GAME_SHOP,
                                               []() -> CBaseLayer* { return zen::createObject<CBaseLayer>(); });
    ASSERT_TRUE(CSceneManager::sharedManager()->hasFactory(SCENE_CLOSING));
    setHero(0, 50);
    setResults(100, 100, 100, 0, 0.f, 350.f);
    CSceneManager::sharedManager()->runSceneByTag(SCENE_CLOSING, true);
    frame();
    auto* layer = dynamic_cast<CClosingLayer*>(CSceneManager::sharedManager()->getMainLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(audio.getMusicPath(), zen::FileUtils::instance().fullPathForFilename("bgm/normal.ogg"));
    EXPECT_TRUE(audio.isMusicLooping());

    // The first bar segment takes 0.5 s, so the tap falls in the middle of it and the remaining
    // segments are never played.
    runFor(0.2f); // in the middle of the hero's bar
    tap(layer->getReadyButton());
    EXPECT_EQ(effects("sound/touch.ogg"), 1u);
    frames(3);
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_GAME_SHOP);
    EXPECT_TRUE(CSceneManager::sharedManager()->getSceneRecord().empty());
    // Running on for a second gives any leftover action of the closed screen the chance to
    // misbehave before the results are checked.
    runFor(1.f);
    zen::AutoreleasePool::instance().drain();

    // Leaving early costs nothing, because the levels were applied and saved when the screen was
    // built; the bars only display them.
    EXPECT_EQ(archive()->getLevel(ACTOR_MAN), 2);
    EXPECT_EQ(archive()->getPetExp(ACTOR_MAN), 100);
    EXPECT_EQ(savedArchiveData()["actor_0"]["level"], 2);
}

// The sprite sheet, the level-up animation and the observer for the video reward belong to the
// layer. Replacing the screen while the effect plays must release all three; an observer left
// behind would be notified for a layer that is gone.
TEST_F(ClosingTest, TheSheetAndTheLevelUpAnimationLiveWithTheScreen)
{
    setHero(0, 50);
    setResults(0, 0, 0, 0, 0.f, 350.f);
    ASSERT_NE(open(), nullptr);
    runFor(0.6f); // the level-up effect is on screen
    EXPECT_TRUE(zen::SpriteFrameCache::instance().hasFrame("btn_blue.png"));
    EXPECT_TRUE(zen::SkeletonCache::instance().isRegistered(CClosingLayer::kLevelUpFile));

    runScreen(); // the results screen is replaced in the middle of its show
    frames(2);
    zen::AutoreleasePool::instance().drain();
    EXPECT_FALSE(zen::SpriteFrameCache::instance().hasFrame("btn_blue.png"));
    EXPECT_FALSE(zen::SkeletonCache::instance().isRegistered(CClosingLayer::kLevelUpFile));
    EXPECT_EQ(zen::NotificationCenter::getInstance()->observerCount("reward_video_done"), 0u);
}

} // namespace

// The closing screen the way a player reaches it: through the scene manager, with the shipped
// tables, leaving with the real ready button and reading back what was saved.
class ClosingScreenTest : public zrtest::ScreenFixture {};

// Unlike the tests above, this one sets no results and no hero, and looks at the archive on disk
// after the real route through the scene manager.
TEST_F(ClosingScreenTest, TheReadyButtonLeavesAndTheGoldIsOnDisk)
{
    setGold(777);
    if (!CSceneManager::sharedManager()->hasFactory(SCENE_GAME_SHOP)) {
        // Until the ready screen exists, a plain screen stands in for it.
        CSceneManager::sharedManager()->setFactory(SCENE_GAME_SHOP,
                                                   []() -> CBaseLayer* { return zen::createObject<CBaseLayer>(); });
    }
    ASSERT_TRUE(openScene(SCENE_CLOSING));
    EXPECT_EQ(runningTag(), SCENE_CLOSING);
    auto* closing = mainLayerAs<CClosingLayer>();
    ASSERT_NE(closing, nullptr);
    ASSERT_NE(closing->getReadyButton(), nullptr);
    // The button is tapped without waiting for the bars, so the save must not depend on the show
    // being over.
    tapNode(closing->getReadyButton());
    stepFor(1.f);
    EXPECT_EQ(runningTag(), SCENE_GAME_SHOP);
    EXPECT_EQ(mainLayerAs<CClosingLayer>(), nullptr) << "the closing screen is gone";
    const zen::Json saved = readArchiveOnDisk();
    ASSERT_TRUE(saved.is_object()) << "the closing screen saves the archive";
    EXPECT_EQ(saved["mid"], "screen-test-device");
    // On disk the gold sits one level down, under "data". It has to be the 777 set at the start,
    // since the screen itself adds no gold without a video.
    EXPECT_EQ(saved["data"]["gold"], 777);
}
