// Monsters: damage and the life bar, death with score and a weighted drop, unique articles per
// wave, the blast monster's row, slowing, whole-unit movement, the wave trigger and recycling.

#include <cmath>

#include "tests/support/EnemyFixture.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace zrtest {
namespace {

// Follows monsters through a run: spawned at a point, damaged or killed, stepped, and recycled.
// Damage goes through beinjure, which shows the life bar, starts the hit reaction and ends in
// death when no hp is left; kill goes there directly. A death hides the monster, adds to the kill
// count and score and may queue a drop in the run, where the tests read them. Movement tests call
// step with a fixed frame time, so distances are speed times frames / 60. Recycled monsters keep
// their body and animation loop and take a new kind through switchType.
class MonsterTest : public EnemiesTest {};

TEST_F(MonsterTest, ThreeHitsOfFourKillATenHpMonster)
{
    CMonster* monster = spawnMonster(1, 320, 600);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->getMaxHp(), 10);
    EXPECT_FALSE(monster->getLifeBar()->isVisible());
    EXPECT_FALSE(monster->getLifeBarBackground()->isVisible());

    // 10 - 4 leaves 6 of 10, so the bar shows 60; the next hit leaves 2 and shows 20. The third
    // takes more than is left and kills, and only then does the kill count move.
    monster->beinjure(4);
    EXPECT_TRUE(monster->getLifeBar()->isVisible());
    EXPECT_TRUE(monster->getLifeBarBackground()->isVisible());
    EXPECT_FLOAT_EQ(monster->getLifeBar()->getPercentage(), 60.f);
    EXPECT_TRUE(monster->isAlive());
    monster->beinjure(4);
    EXPECT_FLOAT_EQ(monster->getLifeBar()->getPercentage(), 20.f);
    EXPECT_TRUE(monster->isAlive());
    EXPECT_EQ(run()->getMonstersKilled(), 0);

    monster->beinjure(4);
    EXPECT_FALSE(monster->isVisible());
    EXPECT_FALSE(monster->isAlive());
    EXPECT_EQ(run()->getMonstersKilled(), 1);
    EXPECT_EQ(effectsPlayed("sound/fire_explo.ogg"), 1u);
}

TEST_F(MonsterTest, LifeBarHangsBelowTheMonsterAndFillsFromTheLeft)
{
    CMonster* monster = spawnMonster(1, 320, 600);
    ASSERT_NE(monster, nullptr);
    const zen::Size& size = monster->getContentSize();
    for (zen::Node* part :
         {static_cast<zen::Node*>(monster->getLifeBar()), static_cast<zen::Node*>(monster->getLifeBarBackground())}) {
        // With its anchor at the top middle (0.5, 1) and its position at y 0, each part hangs
        // below the monster's lower edge.
        EXPECT_FLOAT_EQ(part->getPositionX(), size.width / 2);
        EXPECT_FLOAT_EQ(part->getPositionY(), 0.f);
        EXPECT_FLOAT_EQ(part->getAnchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(part->getAnchorPoint().y, 1.f);
    }
    EXPECT_EQ(monster->getLifeBar()->getType(), zen::ProgressTimerType::Bar);
    // A midpoint x of 0 keeps the left end fixed, and a change rate y of 0 keeps the full height,
    // so a loss eats the bar from the right.
    EXPECT_FLOAT_EQ(monster->getLifeBar()->getMidpoint().x, 0.f);
    EXPECT_FLOAT_EQ(monster->getLifeBar()->getBarChangeRate().y, 0.f);
}

TEST_F(MonsterTest, ADeadMonsterHitAgainDoesNotDieTwice)
{
    CMonster* monster = spawnMonster(2, 320, 600);
    ASSERT_NE(monster, nullptr);
    monster->beinjure(100);
    ASSERT_FALSE(monster->isAlive());
    const std::size_t drops = run()->getPendingDropCount();
    EXPECT_EQ(drops, 1u);

    // Both ways to die are tried on the dead monster; a second death would show in the count, the
    // drops or the sound.
    monster->beinjure(100);
    monster->kill(false);
    EXPECT_EQ(run()->getMonstersKilled(), 1);
    EXPECT_EQ(run()->getPendingDropCount(), drops);
    EXPECT_EQ(effectsPlayed("sound/fire_explo.ogg"), 1u);
}

TEST_F(MonsterTest, ZeroDamageStillShowsTheBarShakesAndTintsGrey)
{
    CMonster* monster = spawnMonster(1, 320, 600);
    ASSERT_NE(monster, nullptr);
    monster->beinjure(0);
    EXPECT_TRUE(monster->getLifeBar()->isVisible());
    EXPECT_FLOAT_EQ(monster->getTimeSinceHit(), 0.f);
    EXPECT_FLOAT_EQ(monster->getHitTintTime(), CMonster::DefaultBeinjureCount);

    monster->step(kFrame, true);
    EXPECT_FLOAT_EQ(std::fabs(monster->getPositionX() - 320.f), CMonster::kHitShakeOffset);
    EXPECT_EQ(monster->getColor(), zen::Color3B(150, 150, 150));
    // The shake flips sides every step.
    const float first = monster->getPositionX();
    monster->step(kFrame, true);
    // The mirror of x about 320 is 2 * 320 - x: a first shake to 320 + d must be followed by 320 -
    // d.
    EXPECT_FLOAT_EQ(monster->getPositionX(), 640.f - first);
}

TEST_F(MonsterTest, TheGreyTintEndsWithTheHitTimerAndTheShakeAfterAFifthOfASecond)
{
    CMonster* monster = spawnMonster(1, 320, 600);
    ASSERT_NE(monster, nullptr);
    monster->beinjure(1);
    // Five steps are about 0.083 s: the tint is over but the shake goes on. Ten more make 0.25 s,
    // past the fifth of a second, and the monster is back on its x of 320.
    for (int i = 0; i < 5; ++i) {
        monster->step(kFrame, true);
    }
    EXPECT_EQ(monster->getColor(), zen::Color3B(255, 255, 255));
    EXPECT_NE(monster->getPositionX(), 320.f);
    for (int i = 0; i < 10; ++i) {
        monster->step(kFrame, true);
    }
    EXPECT_FLOAT_EQ(monster->getPositionX(), 320.f);
}

// One roll against one drop list. A list holds pairs of article id and weight parted by
// semicolons, then a lone number that belongs to no article.
struct DropCase {
    const char* drops; // drop list of the row
    long r;            // the roll
    int expected;      // article id, -1 none
};

class DropRollTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropRollTest, TheFirstEntryWhoseRunningSumExceedsTheRollIsChosen)
{
    const DropCase& c = GetParam();
    zen::Json json;
    // The list goes through the real loader in a one-row table, so parsing and choice are tested
    // together.
    ASSERT_TRUE(
        zen::parseJson(std::string("[{\"id\": 7, \"hp\": 1, \"score\": 1, \"drop\": \"") + c.drops + "\"}]", json));
    CArchiveUtil archive;
    archive.loadMonsterDataFromJson(&json);
    const MonsterData* row = archive.getMonsterData(7);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(CMonster::pickDrop(*row, c.r), c.expected) << c.drops << " r=" << c.r;
}

// For "1,10;-1,10;80" the running sums are 10 and 20: roll 9 is below 10 and gives article 1, roll
// 10 is not and falls to the second entry, whose -1 means no drop. A weight of 0 can never win,
// since it does not raise the sum: in the last case 0 does not exceed roll 0, but 0 + 1 does,
// which gives 3.
INSTANTIATE_TEST_SUITE_P(Rolls, DropRollTest,
                         ::testing::Values(DropCase{"1,10;-1,10;80", 0, 1}, DropCase{"1,10;-1,10;80", 9, 1},
                                           DropCase{"1,10;-1,10;80", 10, -1}, DropCase{"1,10;-1,10;80", 19, -1},
                                           // The remainder past the list's weights drops nothing.
                                           DropCase{"1,10;-1,10;80", 20, -1}, DropCase{"1,10;-1,10;80", 99, -1},
                                           DropCase{"1,50;5,50;0", 49, 1}, DropCase{"1,50;5,50;0", 50, 5},
                                           DropCase{"1,0;3,1;5", 0, 3}));

TEST_F(MonsterTest, DeathQueuesTheDropAtTheMonsterWithTheGlobalForces)
{
    CArchiveUtil::GlobalConfig.articleForceUp = 4.5f;
    CArchiveUtil::GlobalConfig.articleForceHorizontal = 1.5f;
    CMonster* monster = spawnMonster(2, 200, 640);
    ASSERT_NE(monster, nullptr);
    monster->beinjure(30);
    ASSERT_EQ(run()->getPendingDropCount(), 1u);
    const ArticleStruct& drop = run()->getPendingDrop(0);
    EXPECT_EQ(drop.type, ARTICLE_MAGNET);
    EXPECT_FLOAT_EQ(drop.position.x, 200.f);
    EXPECT_FLOAT_EQ(drop.position.y, 640.f);
    EXPECT_FLOAT_EQ(drop.forceUp, 4.5f);
    EXPECT_FLOAT_EQ(drop.forceHorizontal, 1.5f);
    // The magnet is a unique article, so dropping it marks the wave as having had one.
    EXPECT_TRUE(run()->getUniqueAticleGened());
}

TEST_F(MonsterTest, DeathsWithoutADrop)
{
    // Id 4 rolls article 9, which has no article row; the blast monster drops nothing.
    for (int id : {4, 0}) {
        CMonster* monster = spawnMonster(id, 320, 600);
        ASSERT_NE(monster, nullptr);
        monster->kill(true);
        EXPECT_FALSE(monster->isVisible()) << id;
        EXPECT_EQ(run()->getPendingDropCount(), 0u) << id;
    }
}

TEST_F(MonsterTest, TheSecondUniqueArticleOfAWaveBecomesACoin)
{
    CMonster* first = spawnMonster(2, 100, 600);
    CMonster* second = spawnMonster(2, 300, 600);
    CMonster* third = spawnMonster(2, 500, 600);
    ASSERT_TRUE(first && second && third);
    // Both roll a magnet, but the first death raises the wave's flag and the second finds it set.
    first->kill(false);
    second->kill(false);
    ASSERT_EQ(run()->getPendingDropCount(), 2u);
    EXPECT_EQ(run()->getPendingDrop(0).type, ARTICLE_MAGNET);
    EXPECT_EQ(run()->getPendingDrop(1).type, ARTICLE_COIN);

    // A new wave clears the flag.
    run()->setUniqueAticleGened(false);
    third->kill(false);
    ASSERT_EQ(run()->getPendingDropCount(), 3u);
    EXPECT_EQ(run()->getPendingDrop(2).type, ARTICLE_MAGNET);
}

TEST_F(MonsterTest, DamageDropsFromTheRunsRowKillsFromTheArchivesRow)
{
    // The run's copy of row 2 drops coins only (as a blessing may change it for one run).
    std::map<int, MonsterData> table = run()->getMonsterData();
    table[2].drops = {DropData{1, 100}};
    table[2].totalWeight = 100;
    run()->setMonsterData(table);

    CMonster* damaged = spawnMonster(2, 100, 600);
    CMonster* killed = spawnMonster(2, 300, 600);
    ASSERT_TRUE(damaged && killed);
    // beinjure uses the run's changed row and kill the archive's row. The coin is not a unique
    // article, so it leaves the following magnet alone.
    damaged->beinjure(1000);
    killed->kill(false);
    ASSERT_EQ(run()->getPendingDropCount(), 2u);
    EXPECT_EQ(run()->getPendingDrop(0).type, ARTICLE_COIN);
    EXPECT_EQ(run()->getPendingDrop(1).type, ARTICLE_MAGNET);
}

TEST_F(MonsterTest, ScoreOfAKillNearTheHeroAndOfAKillWithoutBonus)
{
    CPlayer* hero = makeHero();
    ASSERT_NE(hero, nullptr);
    // Just above the hero the kill scores five times the row score; without bonus once.
    CMonster* near = spawnMonster(1, 100, hero->getPositionY() + 20);
    CMonster* plain = spawnMonster(1, 300, hero->getPositionY() + 20);
    ASSERT_TRUE(near && plain);
    near->beinjure(10);
    // The row scores 10: 5 * 10 = 50 with the bonus, then 50 + 10 = 60 after kill(true), whose
    // argument turns the bonus off.
    EXPECT_EQ(run()->getScore(), 50);
    plain->kill(true);
    EXPECT_EQ(run()->getScore(), 60);
    EXPECT_EQ(run()->getExperience(), 4);
}

TEST_F(MonsterTest, TheBlastMonsterKillsItsRowWithoutBonusAndWithoutItsOwnDrop)
{
    CPlayer* hero = makeHero();
    ASSERT_NE(hero, nullptr);
    CMonster* blast = spawnMonster(0, 320, 600);
    ASSERT_NE(blast, nullptr);
    const float half = blast->getContentSize().height / 2;
    // The four stand around a band from 600 - half to 600 + half: one unit inside the top, at the
    // middle, exactly on the lower end and one unit past the top. Their x differs freely, since
    // only the height counts.
    CMonster* inside = spawnMonster(4, 100, 600 + half - 1);
    CMonster* level = spawnMonster(4, 500, 600);
    CMonster* edge = spawnMonster(4, 200, 600 - half);
    CMonster* outside = spawnMonster(4, 400, 600 + half + 1);
    ASSERT_TRUE(inside && level && edge && outside);

    blast->beinjure(30);
    EXPECT_FALSE(blast->isVisible());
    EXPECT_FALSE(inside->isVisible());
    EXPECT_FALSE(level->isVisible());
    EXPECT_TRUE(edge->isAlive()) << "the band is open at its ends";
    EXPECT_TRUE(outside->isAlive());
    EXPECT_EQ(run()->getPendingDropCount(), 0u);
    EXPECT_EQ(effectsPlayed("sound/explosion.ogg"), 1u);
    EXPECT_EQ(effectsPlayed("sound/fire_explo.ogg"), 2u);
    // The blast monster's own kill counts with its bonus, the row's two without.
    const int blastPoints = 40 * CObjectManager::getDistanceMultiplier(std::ceil(600 - hero->getPositionY()), false);
    // Two kills at the plain 28 of their row add 56. The multiplier of the blast monster depends
    // on its height above the hero, rounded up.
    EXPECT_EQ(run()->getScore(), blastPoints + 2 * 28);
}

TEST_F(MonsterTest, ASlowedMonsterFallsWithFortyPercentOfItsSpeed)
{
    CMonster* monster = spawnMonster(1, 320, 800, 120);
    ASSERT_NE(monster, nullptr);
    monster->step(kFrame, true); // the fresh monster's shake window
    for (int i = 0; i < 12; ++i) {
        monster->step(kFrame, true);
    }
    const float start = monster->getPositionY();
    // A factor of 0.6 leaves 1 - 0.6 = 0.4 of the speed: 30 frames at 120 units per second cover
    // 0.4 * 120 * 0.5 = 24 units, within the one unit that whole-unit movement may hold back.
    monster->setSlowFactor(0.6f, 1.0f);
    EXPECT_TRUE(monster->getFrozenSprite()->isVisible());
    for (int i = 0; i < 30; ++i) {
        monster->step(kFrame, true);
    }
    EXPECT_NEAR(start - monster->getPositionY(), 0.4f * 120.f * 0.5f, 1.f);
    EXPECT_TRUE(monster->getFrozenSprite()->isVisible());

    // 62 frames in all pass the slow time of 1 s; from then on 30 frames cover the full 60 units.
    for (int i = 0; i < 32; ++i) {
        monster->step(kFrame, true);
    }
    EXPECT_FALSE(monster->getFrozenSprite()->isVisible());
    const float after = monster->getPositionY();
    for (int i = 0; i < 30; ++i) {
        monster->step(kFrame, true);
    }
    EXPECT_NEAR(after - monster->getPositionY(), 60.f, 1.f);
}

TEST_F(MonsterTest, AShorterSecondSlowDoesNotShortenTheRunningOne)
{
    CMonster* monster = spawnMonster(1, 320, 800, 120);
    ASSERT_NE(monster, nullptr);
    monster->setSlowFactor(0.6f, 2.0f);
    // The longer remaining time stays, but the factor is replaced by the latest one even though
    // 0.5 slows less than 0.6.
    monster->setSlowFactor(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(monster->getSlowRemain(), 2.0f);
    EXPECT_FLOAT_EQ(monster->getSlowFactor(), 0.5f);
}

TEST_F(MonsterTest, AFrozenMonsterClimbsAtItsOwnSpeed)
{
    CMonster* monster = spawnMonster(1, 320, 500, 60);
    ASSERT_NE(monster, nullptr);
    // With a factor of 2 the speed becomes 1 - 2 = -1 times its own, so the monster climbs 60
    // units in the 60 frames.
    monster->setSlowFactor(2, 2);
    const float start = monster->getPositionY();
    for (int i = 0; i < 60; ++i) {
        monster->step(kFrame, true);
        EXPECT_GT(monster->getMoveAccumulator(), -1.f);
        EXPECT_LE(monster->getMoveAccumulator(), 0.f);
    }
    EXPECT_NEAR(monster->getPositionY() - start, 60.f, 1.f);
}

TEST_F(MonsterTest, MovementIsInWholeUnitsWithTheRemainderCarried)
{
    CMonster* monster = spawnMonster(1, 320, 900, 50);
    ASSERT_NE(monster, nullptr);
    for (int i = 0; i < 60; ++i) {
        // A frame is 50 / 60 = 0.83 of a unit. The first frame moves nothing and carries -0.83;
        // the second reaches -1.67, moves one unit down and carries -0.67, so the carry stays
        // above -1 and never turns positive.
        monster->step(kFrame, true);
        EXPECT_FLOAT_EQ(monster->getPositionY(), std::round(monster->getPositionY()));
        EXPECT_GT(monster->getMoveAccumulator(), -1.f);
        EXPECT_LE(monster->getMoveAccumulator(), 0.f);
    }
    EXPECT_NEAR(900.f - monster->getPositionY(), 50.f, 1.f);
    // The body follows the sprite.
    EXPECT_NEAR(bodyPosition(monster).y, monster->getPositionY(), 0.01f);
}

TEST_F(MonsterTest, MonstersUpToId100ScrollWithTheHeroMinionsDoNot)
{
    CPlayer* hero = makeHero();
    ASSERT_NE(hero, nullptr);
    hero->setDistDelta(4);
    // Ids 1 and 101 lie on the two sides of the limit. The hero's 4 units are added on each of the
    // 60 steps: 60 + 60 * 4 = 300 for the plain monster, 60 for the minion.
    CMonster* plain = spawnMonster(1, 100, 900, 60);
    CMonster* minion = spawnMonster(101, 300, 900, 60);
    ASSERT_TRUE(plain && minion);
    for (int i = 0; i < 60; ++i) {
        plain->step(kFrame, true);
        minion->step(kFrame, true);
    }
    EXPECT_NEAR(900.f - plain->getPositionY(), 60.f + 60 * 4, 1.f);
    EXPECT_NEAR(900.f - minion->getPositionY(), 60.f, 1.f);
}

TEST_F(MonsterTest, CrossingTheWaveTriggerEndsCountingAndKillsDuringTheOpeningSprint)
{
    CMonster* monster = spawnMonster(1, 320, 600);
    ASSERT_NE(monster, nullptr);
    // Without a hero in the opening sprint the trigger ends the counting and leaves the monster
    // alive.
    monster->collideWaveTrigger();
    EXPECT_FALSE(monster->getCountable());
    EXPECT_TRUE(monster->isAlive());

    CPlayer* hero = makeHero();
    ASSERT_NE(hero, nullptr);
    hero->setSprintDuration(5);
    hero->setOpeningSprint(1500);
    ASSERT_TRUE(hero->isOpeningSprint());
    CMonster* second = spawnMonster(1, 320, 600);
    ASSERT_NE(second, nullptr);
    second->collideWaveTrigger();
    EXPECT_FALSE(second->isVisible());
}

TEST_F(MonsterTest, TheWaveTriggerCountsEachCountableMonsterOnce)
{
    run()->setWaveCountDown(5);
    const float triggerTop = static_cast<float>(CArchiveUtil::GlobalConfig.playerOffset) + CDisplay::bottom;
    CMonster* counted = spawnMonster(1, 200, triggerTop - 10);
    CMonster* notCounted = spawnMonster(1, 400, triggerTop - 10);
    ASSERT_TRUE(counted && notCounted);
    notCounted->setCountable(false);
    world->updateWorld(kFrame);
    EXPECT_EQ(run()->getWaveCountDown(), 4);
    EXPECT_FALSE(counted->getCountable());
    // Still touching: no new contact, no second count.
    counted->setLocation(200, triggerTop - 12);
    world->updateWorld(kFrame);
    EXPECT_EQ(run()->getWaveCountDown(), 4);
}

TEST_F(MonsterTest, RecyclingParksTheMonsterAndResetsItForReuse)
{
    CMonster* monster = spawnMonster(1, 320, 600, 100);
    ASSERT_NE(monster, nullptr);
    // Slow, flag, hp and visibility are all spoiled first, so the checks after recycling show a
    // real reset.
    monster->setSlowFactor(0.5f, 3);
    monster->setCountable(false);
    monster->beinjure(100);
    ASSERT_FALSE(monster->isVisible());

    monster->recycle();
    EXPECT_TRUE(monster->isVisible());
    EXPECT_EQ(monster->getParent(), nullptr);
    EXPECT_TRUE(monster->getCountable());
    EXPECT_FALSE(monster->getLifeBar()->isVisible());
    EXPECT_FLOAT_EQ(monster->getSlowFactor(), 1.f);
    EXPECT_FLOAT_EQ(monster->getSlowRemain(), CMonster::kSlowOff);
    // A hit timer of 0 is what a fresh hit leaves, which is why a reused monster shakes on its
    // first step.
    EXPECT_FLOAT_EQ(monster->getTimeSinceHit(), 0.f);
    const b2Vec2& parked = monster->getPhysicsBody()->GetPosition();
    EXPECT_FLOAT_EQ(parked.x, -16777216.f);
    EXPECT_FLOAT_EQ(parked.y, 16777216.f);

    // Reused as another monster: full life again, and the next step shakes it.
    monster->switchType(2);
    EXPECT_EQ(monster->getId(), 2);
    EXPECT_EQ(monster->getTag(), 2);
    EXPECT_EQ(monster->getHp(), 30);
    layer->addChild(monster);
    monster->setOriginalPosition(320, 700);
    monster->step(kFrame, true);
    EXPECT_FLOAT_EQ(std::fabs(monster->getPositionX() - 320.f), CMonster::kHitShakeOffset);
}

TEST_F(MonsterTest, TheAnimationLoopsOnTheDisplayAndSurvivesRecycling)
{
    CMonster* monster = spawnMonster(1, 320, 600);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->getAnimation(), zen::AnimationCache::instance().getAnimation("monster1_ani"));
    EXPECT_EQ(monster->numberOfRunningActions(), 1u);
    monster->switchType(2); // on the display: the new loop replaces the old one
    EXPECT_EQ(monster->getAnimation(), zen::AnimationCache::instance().getAnimation("monster2_ani"));
    EXPECT_EQ(monster->numberOfRunningActions(), 1u);
    // Recycling stops the loop but does not lose it: joining a parent starts it again, with the
    // second kind's frames.
    monster->recycle();
    EXPECT_EQ(monster->numberOfRunningActions(), 0u);
    layer->addChild(monster);
    EXPECT_EQ(monster->numberOfRunningActions(), 1u);
    runFrames(9); // 0.1 s per frame: after 0.15 s the second frame shows
    EXPECT_EQ(monster->getDisplayFrame(), zen::SpriteFrameCache::instance().getSpriteFrame("monster2_2.png"));
}

TEST_F(MonsterTest, APooledMonsterPlaysEachNewKindWithTheLoopItAlreadyHas)
{
    CMonster* monster = spawnMonster(1, 320, 600);
    ASSERT_NE(monster, nullptr);
    const zen::Action* loop = monster->getAnimationLoop();
    ASSERT_NE(loop, nullptr);
    // Going back to a kind used before is included. The loop action is compared by address, so
    // making a new one for each reuse would fail.
    for (int id : {2, 1, 2}) {
        monster->recycle();
        monster->switchType(id);
        layer->addChild(monster);
        EXPECT_EQ(monster->getAnimationLoop(), loop) << "kind " << id;
        EXPECT_EQ(monster->numberOfRunningActions(), 1u);
        runFrames(9); // after 0.15 s the kind's second frame shows
        const std::string second = "monster" + std::to_string(id) + "_2.png";
        EXPECT_EQ(monster->getDisplayFrame(), zen::SpriteFrameCache::instance().getSpriteFrame(second)) << id;
    }
}

TEST_F(MonsterTest, ResetShapeFitsTheCircleToTheScaledWidth)
{
    CMonster* monster = spawnMonster(1, 320, 600);
    ASSERT_NE(monster, nullptr);
    monster->setScale(2);
    monster->resetShape();
    const b2Shape* shape = monster->getPhysicsBody()->GetFixtureList()->GetShape();
    // The radius is in the world's units, 128 of the game's to one. A width of 100 at scale 2
    // gives 0.35 * 2 * 100 = 70, so m_radius would be 70 / 128 = 0.547.
    EXPECT_NEAR(shape->m_radius * 128.f, 0.35f * 2 * monster->getContentSize().width, 1e-3f);
}

TEST_F(MonsterTest, AnUnknownIdCannotBeBuilt)
{
    // An id that cannot be built gives null and a log entry, not a monster without data.
    EXPECT_EQ(CMonster::createWithId(77), nullptr);
    EXPECT_FALSE(logs.empty());
}

} // namespace
} // namespace zrtest
