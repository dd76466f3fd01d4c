// The object manager inside a real game layer: the frame step and its walks, pools and parked
// bodies, deferred body destruction, waves, warnings, the boss phase, scoring and the hero.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <typeinfo>

#include <box2d/box2d.h>

#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/run/CArticle.h"
#include "game/run/CBoss.h"
#include "game/run/CBossBullet.h"
#include "game/run/CContactListener.h"
#include "game/run/CMissile.h"
#include "game/run/CMonster.h"
#include "game/run/CPetBullet.h"
#include "game/run/CPetCoolBullet.h"
#include "game/run/CPetElectBullet.h"
#include "game/run/CPetExplodeBullet.h"
#include "game/run/CPetIntelBullet.h"
#include "game/run/CPhysicsWorld.h"
#include "game/run/CPlayer.h"
#include "game/scene/CBackStaticLayer.h"
#include "game/scene/CDisplayLayer.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CHudLayer.h"
#include "tests/support/Frame.h"
#include "tests/support/RunWorldFixture.h"

using namespace zrtest;

namespace {

using zrtest::kFrame;

// Each test gets its own game layer with the manager reset and its schedule pushed far away. A
// test then makes one thing due by setting its counter to 0 or 1, and drives it either through
// frame() or through a single manager call such as stepWave(), which keeps the other parts of the
// step out of the result.
class RunStep : public zrtest::RunWorldTest {
protected:
    void SetUp() override
    {
        RunWorldTest::SetUp();
        layer_ = CGameLayer::create();
        ASSERT_NE(layer_.get(), nullptr);
        // A fixed seed makes the random draws, such as gaps, delays and missile columns, repeat
        // from run to run. It comes before the reset so that anything drawn there belongs to the
        // same sequence.
        seedRandom(7);
        manager()->reset();
        // Nothing is scheduled unless a test asks for it.
        quiet();
    }
    void TearDown() override
    {
        // The layer's reference goes first and the pool is drained next, so autoreleased nodes die
        // while the base fixture's environment still stands.
        layer_ = nullptr;
        zen::AutoreleasePool::instance().drain();
        RunWorldTest::TearDown();
    }

    /// No wave, missile or boss falls due for a long time.
    void quiet()
    {
        // The wave and missile counters count in whole steps, while the boss countdown is a
        // distance that shrinks as the hero scrolls, hence the much larger value.
        manager()->setWaveCountDown(1000);
        manager()->setWavesToMissileGroup(1000);
        manager()->setWavesToRandMissile(1000);
        manager()->setBossCountDown(1e9f);
    }
    /// One frame of the run as the game layer steps it: world, then manager.
    void frame()
    {
        // The order matters: contacts found while the world updates can lower the wave counter or
        // queue bodies, and the manager's step right after acts on both in the same frame.
        world()->updateWorld(kFrame);
        manager()->step(kFrame);
    }
    CPhysicsWorld* world() const { return layer_->getPhysicsWorld(); }
    // Counts every body the world still owns, including parked ones of pooled objects and queued
    // ones not yet destroyed.
    int bodyCount() const { return world()->getWorld()->GetBodyCount(); }
    CPlayer* hero() { return manager()->getPlayer(); }
    bool isActive(CMonster* m)
    {
        // Compares addresses only. A monster that left the list lives on in the pool, so its old
        // pointer can still be looked up.
        const auto& list = manager()->getMonsters();
        return std::find(list.begin(), list.end(), m) != list.end();
    }

    // Owns the layer for the length of the test. world() goes through it, so it must not be called
    // once TearDown has cleared it.
    zen::RefPtr<CGameLayer> layer_;
};

} // namespace

// ---- frame step -------------------------------------------------------------------------------

TEST_F(RunStep, WithoutGameLayerNothingMoves)
{
    manager()->setGameLayer(nullptr);
    const float boss = manager()->getBossCountDown();
    manager()->step(kFrame);
    EXPECT_FLOAT_EQ(manager()->getDistance(), 0.f);
    EXPECT_FLOAT_EQ(manager()->getBossCountDown(), boss);
    // The manager is shared, so the layer is put back before teardown runs.
    manager()->setGameLayer(layer_);
}

TEST_F(RunStep, DistanceAndBossCountdownFollowTheHerosScroll)
{
    // The quiet value of 1e9 would hide the change: floats of that size lie 64 apart, so
    // subtracting a fraction of a unit leaves them as they were. At 5000 the difference survives.
    manager()->setBossCountDown(5000);
    const float boss = manager()->getBossCountDown();
    frame();
    const int delta = hero()->getDistDelta();
    ASSERT_GT(delta, 0);
    // The scroll is a whole number of pixels. With a delta of 8, the distance grows by 8 / 128 =
    // 0.0625 times pixelToDistant, and the boss countdown must shrink by exactly the same amount.
    const float expected = static_cast<float>(delta) / 128.f * CArchiveUtil::GlobalConfig.pixelToDistant;
    EXPECT_FLOAT_EQ(manager()->getDistance(), expected);
    EXPECT_FLOAT_EQ(boss - manager()->getBossCountDown(), expected);
}

TEST_F(RunStep, TheHudAnnouncesOneMilestonePerFrame)
{
    // 3000 distance in every frame.
    const float perFrame = 3000.f / CArchiveUtil::GlobalConfig.pixelToDistant * 128.f;
    // perFrame is the distance formula turned round, giving pixels per frame; times 60 frames it
    // becomes a speed per second. One frame then passes both the 500 and the 1000 mark, yet the
    // prompt index may move by only one.
    hero()->setSpeed(perFrame * 60.f);
    frame();
    EXPECT_EQ(manager()->getDistancePromptIndex(), 2);
    zen::LabelFixedWidth* prompt = layer_->getHudLayer()->getDistancePrompt();
    EXPECT_EQ(prompt->getString(), "500:;");
    EXPECT_TRUE(prompt->isVisible());
    // The 1000 mark was already behind the hero in the first frame. It is announced only now, so a
    // milestone passed in a jump is delayed, not lost.
    frame();
    EXPECT_EQ(manager()->getDistancePromptIndex(), 3);
    EXPECT_EQ(prompt->getString(), "1000:;");
}

// Box2D forbids destroying a body while its world is stepping, and contact callbacks run inside
// that step. Bodies are therefore only queued at first and destroyed later from the manager's
// step.
TEST_F(RunStep, QueuedBodiesDieAfterTheStepNeverInsideIt)
{
    CMonster* doomed = manager()->createMonster(1, 60);
    ASSERT_NE(doomed, nullptr);
    b2Body* body = doomed->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    const int bodies = bodyCount();
    manager()->destoryBody(doomed);
    // Queuing cuts the link both ways: the monster forgets its body and the body's user data
    // becomes 0, so a contact reported before the destruction can't lead back to the monster. The
    // body itself still counts in the world.
    EXPECT_EQ(doomed->getPhysicsBody(), nullptr);
    EXPECT_EQ(body->GetUserData().pointer, 0u);
    EXPECT_EQ(manager()->getQueuedBodyCount(), 1u);
    manager()->destoryBody(doomed); // no body left: nothing more is queued
    EXPECT_EQ(manager()->getQueuedBodyCount(), 1u);
    EXPECT_EQ(bodyCount(), bodies);

    // A contact callback that asks for the queue while the world steps destroys nothing.
    struct Probe : CContactListener {
        // Counts the callbacks, so that the test can prove one really ran inside the world step.
        int calls = 0;
        void BeginContact(b2Contact*) override
        {
            ++calls;
            CObjectManager::sharedManager()->destroyQueuedBodies();
        }
    } probe;
    world()->getWorld()->SetContactListener(&probe);
    CMonster* other = manager()->createMonster(1, 60);
    // Placed right on the hero so that their fixtures overlap and a contact begins in the next
    // world step.
    other->setLocation(hero()->getPosition());
    world()->updateWorld(kFrame);
    // The world keeps a plain pointer to its listener, so the real one goes back before the probe
    // on the stack disappears.
    world()->getWorld()->SetContactListener(world()->getContactListener());
    ASSERT_GT(probe.calls, 0);
    EXPECT_EQ(manager()->getQueuedBodyCount(), 1u);
    // The doomed body is still there and the second monster added one more. After the manager's
    // step only the doomed one is gone, which brings the count back to the first figure.
    EXPECT_EQ(bodyCount(), bodies + 1);

    manager()->step(kFrame);
    EXPECT_EQ(manager()->getQueuedBodyCount(), 0u);
    EXPECT_EQ(bodyCount(), bodies);
}

TEST_F(RunStep, PooledMonstersKeepTheirParkedBodiesAndComeBack)
{
    CMonster* m = manager()->createMonster(1, 60);
    ASSERT_NE(m, nullptr);
    b2Body* body = m->getPhysicsBody();
    const int bodies = bodyCount();
    // A countable monster waits below the screen until it has been counted for its wave. Clearing
    // the flag lets this one leave in the next frame.
    m->setCountable(false);
    m->setLocation(320, -400);
    frame();
    EXPECT_FALSE(isActive(m));
    EXPECT_EQ(m->getParent(), nullptr);
    EXPECT_EQ(m->getPhysicsBody(), body);
    // A pooled monster keeps its body, moved far outside the play area. The coordinate is 2 to the
    // power 24, which a float holds exactly, so the comparison has no rounding in it.
    EXPECT_FLOAT_EQ(body->GetPosition().x, -16777216.f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 16777216.f);
    EXPECT_EQ(bodyCount(), bodies);

    // The pool is not sorted by id: a monster that was id 1 returns as id 2 with a new speed and
    // back on the display. The unchanged body count shows that its parked body was used again.
    CMonster* again = manager()->createMonster(2, 70);
    EXPECT_EQ(again, m);
    EXPECT_EQ(again->getId(), 2);
    EXPECT_FLOAT_EQ(again->getSpeed(), 70.f);
    EXPECT_EQ(again->getParent(), layer_->getDisplay());
    EXPECT_EQ(bodyCount(), bodies);
}

TEST_F(RunStep, AtMostOneMonsterLeavesPerFrameAndTheOthersStillStep)
{
    CMonster* first = manager()->createMonster(1, 60);
    CMonster* second = manager()->createMonster(1, 60);
    CMonster* countable = manager()->createMonster(1, 60);
    for (CMonster* m : {first, second}) {
        m->setCountable(false);
        m->setLocation(320, -400);
    }
    countable->setLocation(100, -1200); // below the trigger line, still counting for its wave: it stays
    frame();
    EXPECT_FALSE(isActive(first));
    EXPECT_TRUE(isActive(second));
    // Removing the first monster must not end the walk early. The second one waits a frame for its
    // own removal but moves down meanwhile.
    EXPECT_LT(second->getPositionY(), -400.f) << "the second one was stepped once more";
    frame();
    EXPECT_FALSE(isActive(second));
    // At one removal per frame, ten more frames are ample for a monster that was merely waiting
    // its turn, so the countable one is staying for good.
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_TRUE(isActive(countable));
    EXPECT_EQ(manager()->getMonsterPool().size(), 2u);
}

TEST_F(RunStep, AtMostOneArticleLeavesPerFrame)
{
    CArticle* a = manager()->createArticle(ARTICLE_COIN);
    CArticle* b = manager()->createArticle(ARTICLE_RUBY);
    CArticle* c = manager()->createArticle(ARTICLE_SAPPHIRE);
    ASSERT_TRUE(a && b && c);
    a->setLocation(300, 600);
    b->setLocation(300, 600);
    c->setLocation(300, -300); // fallen below the screen
    // Hidden and fallen articles share the limit of one removal per frame, so the list shrinks 3,
    // 2, 1, 0 over three frames.
    a->setVisible(false);      // collected
    b->setVisible(false);
    frame();
    EXPECT_EQ(manager()->getArticles().size(), 2u);
    frame();
    frame();
    EXPECT_TRUE(manager()->getArticles().empty());
    EXPECT_EQ(manager()->getArticlePool().size(), 3u);
    // A pooled article takes on the type asked for, here one that none of the three had, and the
    // pool drops from 3 to 2.
    EXPECT_EQ(manager()->createArticle(ARTICLE_BERYL)->getType(), ARTICLE_BERYL);
    EXPECT_EQ(manager()->getArticlePool().size(), 2u);
}

TEST_F(RunStep, AtMostOneMissileIsRecycledPerFrameAndFreeOnesAreReused)
{
    CMissile* a = manager()->launchMissile(200, false);
    CMissile* b = manager()->launchMissile(400, false);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->getParent(), layer_->getDisplay());
    EXPECT_FLOAT_EQ(a->getPositionY(), CDisplay::top + a->getContentSize().height);
    const int bodies = bodyCount();
    // Both are far below the screen and due for recycling in the same frame, so the second has to
    // wait and is moved once more.
    a->setLocation(200, -2000);
    b->setLocation(400, -2000);
    frame();
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_NE(b->getParent(), nullptr);
    EXPECT_LT(b->getPositionY(), -2000.f);
    frame();
    EXPECT_EQ(b->getParent(), nullptr);

    CMissile* reused = manager()->launchMissile(320, true);
    // Unlike monsters, free missiles stay in the manager's list and are told apart by having no
    // parent. Both are free here, so the search from the front finds the older one, and neither
    // the list nor the body count grows.
    EXPECT_EQ(reused, a) << "the first free missile of the list";
    EXPECT_TRUE(reused->getCountable());
    EXPECT_EQ(bodyCount(), bodies);
    EXPECT_EQ(manager()->getMissiles().size(), 2u);
}

TEST_F(RunStep, PendingDropsAreThrownUpOnePerFrame)
{
    const ArticleStruct drop{ARTICLE_COIN, {320, 500}, 4.5f, 0.f};
    manager()->addPendingDrop(drop);
    // Two equal drops stay two entries: the queue goes from 2 to 1 to 0, and each frame yields its
    // own coin.
    manager()->addPendingDrop(drop);
    frame();
    ASSERT_EQ(manager()->getArticles().size(), 1u);
    EXPECT_EQ(manager()->getPendingDropCount(), 1u);
    CArticle* thrown = manager()->getArticles()[0];
    EXPECT_GT(thrown->getPhysicsBody()->GetLinearVelocity().y, 0.f);
    EXPECT_FLOAT_EQ(thrown->getPhysicsBody()->GetLinearVelocity().x, 0.f);
    frame();
    EXPECT_EQ(manager()->getArticles().size(), 2u);
    EXPECT_EQ(manager()->getPendingDropCount(), 0u);
}

// ---- waves, warnings and the boss -------------------------------------------------------------

TEST_F(RunStep, AWaveBringsFiveCountableMonstersInTheColumnsAboveTheScreen)
{
    manager()->setWaveCountDown(0);
    // Any value above 1 leaves this slot to monsters; at 1 the slot would go to the missile group
    // instead.
    manager()->setWavesToMissileGroup(10);
    manager()->stepWave();
    const auto& monsters = manager()->getMonsters();
    ASSERT_EQ(monsters.size(), 5u);
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        CMonster* m = monsters[i];
        EXPECT_TRUE(m->getCountable());
        EXPECT_EQ(m->getParent(), layer_->getDisplay());
        EXPECT_FLOAT_EQ(m->getPositionX(), CObjectManager::columnCentre(static_cast<int>(i)));
        // The lower edge is the position minus the part of the height below the anchor. For a
        // height of 100 and an anchor of 0.5, a monster at top + 50 has its lower edge exactly at
        // the top, just out of sight.
        const float lower = m->getPositionY() - m->getAnchorPoint().y * m->getContentSize().height;
        EXPECT_FLOAT_EQ(lower, CDisplay::top);
        ASSERT_NE(m->getPhysicsBody(), nullptr);
    }
}

TEST_F(RunStep, FiveObjectsAtTheTriggerLineStartTheNextWave)
{
    manager()->setWaveCountDown(0);
    manager()->setWavesToMissileGroup(10);
    manager()->stepWave();
    ASSERT_EQ(manager()->getWaveIndex(), 1);
    for (CMonster* m : manager()->getMonsters()) {
        m->setLocation(m->getPositionX(), CDisplay::bottom + 20.f);
    }
    // The frame is split here on purpose. The five contacts in the world update take the countdown
    // from 5 to 0, and that 0 can only be seen before the manager's step starts the next wave and
    // refills it to 5.
    world()->updateWorld(kFrame);
    EXPECT_EQ(manager()->getWaveCountDown(), 0);
    manager()->step(kFrame);
    EXPECT_EQ(manager()->getWaveIndex(), 2);
    EXPECT_EQ(manager()->getWaveCountDown(), 5);
}

TEST_F(RunStep, AWaveSlotLeftToTheMissileGroupBringsNoMonstersUntilTheGroupIsAnnounced)
{
    manager()->setWavesToMissileGroup(1);
    manager()->setWaveCountDown(0);
    // The slot is used up although no monster comes: the countdown is refilled to 5 and a gap is
    // drawn that has to run out before the warnings appear.
    manager()->stepWave();
    EXPECT_TRUE(manager()->getMonsters().empty());
    EXPECT_EQ(manager()->getWaveCountDown(), 5);
    const float gap = manager()->getMissileGroupGap();
    ASSERT_GT(gap, 0.f);
    int frames = 0;
    // The limit of 600 frames turns a gap that never runs out into a failed check instead of an
    // endless loop.
    while (layer_->getBackStaticLayer()->getLines().empty() && frames < 600) {
        frame();
        ++frames;
        ASSERT_TRUE(manager()->getMonsters().empty());
    }
    // The gap shrinks by the monsters' movement per frame, rounded up to a whole number. With a
    // movement of 2.4 it loses 3 per frame, so a gap of 100 lasts 34 frames.
    const float perFrame = std::ceil(manager()->getMonsterOffset(kFrame));
    EXPECT_EQ(frames, static_cast<int>(std::ceil(gap / perFrame)));
    EXPECT_EQ(layer_->getBackStaticLayer()->getLines().size(), 5u);
    EXPECT_GT(manager()->getWavesToMissileGroup(), 0) << "the next group is drawn";
}

TEST_F(RunStep, TheMissileGroupWarnsInFiveColumnsWithEvenDelays)
{
    manager()->createWaveOfWarning();
    const auto& lines = layer_->getBackStaticLayer()->getLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(layer_->getFrontStaticLayer()->getMarks().size(), 5u);
    std::set<int> columns;
    // The first warning has no delay, so the second one's delay is the common step and warning i
    // must show after i times that value.
    const float step = lines[1].time.showDelay;
    const StageData& stage = manager()->getCurStageData();
    EXPECT_GE(step, stage.missileGroupDelayEachMin);
    EXPECT_LE(step, stage.missileGroupDelayEachMax);
    const float width = CDisplay::width / 5.f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].time.showDelay, static_cast<float>(i) * step, 1e-5) << i;
        EXPECT_EQ(lines[i].line->getTag(), 0) << "a group's warnings do not follow";
        const float x = lines[i].line->getPositionX();
        // Turns the position back into a column index. With a width of 640 a column is 128 wide,
        // so x = 300 gives 300 / 128 = 2.34 and column 2. Five different indices mean one missile
        // in each column.
        const int column = static_cast<int>(std::floor(x / width));
        columns.insert(column);
        // Every missile stands within its column's offset, or half a gap from its centre.
        const float fromCentre = std::fabs(x - CObjectManager::columnCentre(column));
        // The gap is cut to a whole number before it is halved. A hero 101 wide gives 70.7, then
        // 70, then 35.
        const float halfGap = static_cast<float>(static_cast<int>(0.7f * hero()->getContentSize().width)) / 2.f;
        EXPECT_TRUE(fromCentre <= static_cast<float>(stage.missileGroupPositionOffset) ||
                    std::fabs(fromCentre - halfGap) < 1e-3)
            << "x " << x;
    }
    EXPECT_EQ(columns.size(), 5u);
}

TEST_F(RunStep, TheRandomMissileFollowsTheHero)
{
    manager()->setWavesToRandMissile(0);
    // The random missile needs both its wave counter at 0 and its gap used up. A gap of 1 is gone
    // after this single step.
    manager()->setRandMissileGap(1);
    // Moved off the centre, so that a warning standing at the hero's x can't be mistaken for one
    // placed by default.
    hero()->setLocation(200, hero()->getPositionY());
    manager()->stepMissileSchedule(kFrame);
    const auto& lines = layer_->getBackStaticLayer()->getLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line->getTag(), 1);
    EXPECT_FLOAT_EQ(lines[0].line->getPositionX(), 200.f);
    EXPECT_GT(manager()->getWavesToRandMissile(), 0);
}

TEST_F(RunStep, ADueBossComesAndHoldsBackWavesAndMissiles)
{
    // A due boss is noticed when a wave slot comes up, so both counters must be 0. The boss takes
    // the slot and no monsters are created.
    manager()->setBossCountDown(0);
    manager()->setWaveCountDown(0);
    manager()->stepWave();
    CBoss* boss = manager()->getBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(manager()->getMonsters().empty());
    EXPECT_FALSE(boss->getCountable());
    EXPECT_EQ(boss->getParent(), layer_->getDisplay());
    EXPECT_FLOAT_EQ(boss->getPositionX(), CDisplay::cx);
    // For a centred anchor this puts the lower edge on the top of the screen: a height of 200
    // gives top + 100, and half the height below that is the top again.
    EXPECT_FLOAT_EQ(boss->getPositionY(),
                    CDisplay::top + boss->getContentSize().height * (1.f - boss->getAnchorPoint().y));
    EXPECT_FLOAT_EQ(boss->getSpeed(), static_cast<float>(manager()->getCurStageData().actorSpeed));
    EXPECT_GT(manager()->getBossCountDown(), 0.f) << "the next boss is drawn at once";
    ASSERT_NE(boss->getPhysicsBody(), nullptr);
    // The circle's radius is a quarter of the picture's width, converted to world units by 128. A
    // width of 256 gives 64 pixels, or 0.5.
    EXPECT_NEAR(boss->getPhysicsBody()->GetFixtureList()->GetShape()->m_radius,
                boss->getContentSize().width * 0.25f / 128.f, 1e-5);

    // Makes a wave and a random missile due while the boss is in play. Afterwards the gap must
    // still be 1, which shows that the missile schedule is not even counted down, let alone fired.
    manager()->setWaveCountDown(0);
    manager()->setWavesToRandMissile(0);
    manager()->setRandMissileGap(1);
    const int waves = manager()->getWaveIndex();
    frame();
    EXPECT_EQ(manager()->getWaveIndex(), waves);
    EXPECT_EQ(manager()->getRandMissileGap(), 1);
    EXPECT_TRUE(layer_->getBackStaticLayer()->getLines().empty());
}

TEST_F(RunStep, AKilledBossIsReleasedThreeSecondsAfterBossDieThenWavesResume)
{
    manager()->setBossCountDown(0);
    manager()->setWaveCountDown(0);
    manager()->stepWave();
    // Holds the boss independently of the manager, so the checks below stay valid whatever the
    // manager lets go of.
    zen::RefPtr<CBoss> boss = manager()->getBoss();
    ASSERT_NE(boss.get(), nullptr);
    const int queued = static_cast<int>(manager()->getQueuedBodyCount());
    // Any value other than 0 will do here: bossDie() must clear it, so that a wave is due the
    // moment the delay ends.
    manager()->setWaveCountDown(4);
    manager()->bossDie();
    EXPECT_EQ(boss->getPhysicsBody(), nullptr);
    EXPECT_EQ(static_cast<int>(manager()->getQueuedBodyCount()), queued + 1);
    EXPECT_EQ(boss->getParent(), nullptr);
    EXPECT_FLOAT_EQ(manager()->getWaveDelayAfterDestroyBoss(), 3.f);
    EXPECT_EQ(manager()->getWaveCountDown(), 0);

    const int waves = manager()->getWaveIndex();
    int frames = 0;
    // The manager keeps its boss pointer through the whole delay although the boss has left the
    // display, and that pointer is what holds the waves back. The frame that releases it starts no
    // wave either; the one after does.
    while (manager()->getBoss() && frames < 400) {
        frame();
        ++frames;
        EXPECT_EQ(manager()->getWaveIndex(), waves);
    }
    // 180 frames use up the three seconds but don't bring the delay below 0, so it takes the 181st
    // to release the boss.
    EXPECT_EQ(frames, 181) << "3 s of 1/60 s frames, released once the delay drops below 0";
    frame();
    EXPECT_EQ(manager()->getWaveIndex(), waves + 1);
}

TEST_F(RunStep, ABossThatLeavesBelowTheScreenEndsItsPhase)
{
    manager()->setBossCountDown(0);
    manager()->setWaveCountDown(0);
    manager()->stepWave();
    CBoss* boss = manager()->getBoss();
    ASSERT_NE(boss, nullptr);
    // One full height plus 5 below the bottom edge, so no part of the picture is left on the
    // screen wherever its anchor lies.
    boss->setLocation(CDisplay::cx, CDisplay::bottom - boss->getContentSize().height - 5.f);
    frame();
    EXPECT_EQ(boss->getParent(), nullptr);
    EXPECT_FLOAT_EQ(manager()->getWaveDelayAfterDestroyBoss(), 3.f) << "the delay runs from the next frame";
}

TEST_F(RunStep, TheOpeningSprintFliesPastTheBossButAPropSprintDoesNot)
{
    hero()->setOpeningSprint(3000);
    ASSERT_TRUE(hero()->isOpeningSprint());
    manager()->setBossCountDown(0);
    manager()->setWaveCountDown(0);
    manager()->stepWave();
    EXPECT_EQ(manager()->getBoss(), nullptr);
    // The skipped boss still counts as passed: the stage moves on, the slot brings an ordinary
    // wave and the hero takes the new stage's speed.
    EXPECT_EQ(manager()->getStage(), 2);
    EXPECT_EQ(manager()->getMonsters().size(), 5u);
    EXPECT_FLOAT_EQ(hero()->getSpeed(), static_cast<float>(manager()->getCurStageData().actorSpeed));

    // Clears the opening sprint first. The sprint started next is then a plain one, for which the
    // boss does appear.
    hero()->reset();
    hero()->setSprint();
    ASSERT_TRUE(hero()->isSprint());
    ASSERT_FALSE(hero()->isOpeningSprint());
    manager()->setBossCountDown(0);
    manager()->setWaveCountDown(0);
    manager()->stepWave();
    EXPECT_NE(manager()->getBoss(), nullptr);
}

TEST_F(RunStep, WavesDuringASprintDoNotCountTowardsTheMissileGroup)
{
    hero()->setSprint();
    // Without a sprint a counter of 1 would hand this slot to the missile group. Here it must stay
    // at 1 and monsters come instead.
    manager()->setWavesToMissileGroup(1);
    manager()->setWaveCountDown(0);
    manager()->stepWave();
    EXPECT_EQ(manager()->getWavesToMissileGroup(), 1);
    EXPECT_EQ(manager()->getMonsters().size(), 5u);
}

// ---- mass effects -----------------------------------------------------------------------------

TEST_F(RunStep, KillAllEnemiesClearsMonstersMissilesAndWarnings)
{
    CMonster* a = manager()->createMonster(1, 60);
    CMonster* b = manager()->createMonster(2, 60);
    CMissile* flying = manager()->launchMissile(100, true);
    CMissile* free = manager()->launchMissile(300, true);
    // Leaves this missile in the list but free, so the mass kill has to tell it from the flying
    // one.
    free->recycle();
    manager()->warningShow(200, false, 0.f);
    manager()->warningShow(400, true, 1.f);
    ASSERT_EQ(layer_->getBackStaticLayer()->getLinesOnScreen(), 2);

    manager()->killAllEnemies();
    EXPECT_FALSE(a->isAlive());
    EXPECT_FALSE(b->isAlive());
    EXPECT_FALSE(flying->isVisible());
    EXPECT_TRUE(free->isVisible()) << "a free missile stays ready for launching";
    EXPECT_EQ(layer_->getBackStaticLayer()->getLinesOnScreen(), 0);
    EXPECT_EQ(layer_->getFrontStaticLayer()->getMarksOnScreen(), 0);
}

TEST_F(RunStep, BandEffectsReachOnlyMonstersStrictlyInsideTheBand)
{
    CMonster* low = manager()->createMonster(1, 60);
    CMonster* mid = manager()->createMonster(1, 60);
    CMonster* edge = manager()->createMonster(1, 60);
    // The band reaches 40 to each side of 520, from 480 to 560. The monsters at 500 and 520 lie
    // inside, while the one at 560 is exactly on the border and must be spared.
    low->setLocation(100, 500);
    mid->setLocation(200, 520);
    edge->setLocation(300, 560);
    // The three monsters share one id and so start with equal hit points, which lets this value
    // serve as the baseline for each of them.
    const int hp = edge->getHp();
    manager()->hitMonsterOnDisplay(520, 40, 3);
    EXPECT_EQ(low->getHp(), hp - 3);
    EXPECT_EQ(mid->getHp(), hp - 3);
    EXPECT_EQ(edge->getHp(), hp);

    manager()->cleanMonstersOnDisplay(520, 40, true);
    EXPECT_FALSE(low->isAlive());
    EXPECT_FALSE(mid->isAlive());
    EXPECT_TRUE(edge->isAlive());

    manager()->attackMonsterOnDisplay();
    EXPECT_FALSE(edge->isAlive()) << "full hit points kill";
}

TEST_F(RunStep, ReviveClearsTheScreenAndHidesBossBullets)
{
    manager()->setBossCountDown(0);
    manager()->setWaveCountDown(0);
    manager()->stepWave();
    CBoss* boss = manager()->getBoss();
    ASSERT_NE(boss, nullptr);
    // Created directly, because no wave brings monsters while a boss is in play.
    CMonster* m = manager()->createMonster(1, 60);
    CBossBullet* shot = manager()->newBossBullet();
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(shot->getPhysicsBody(), nullptr);
    // Boss bullets belong to their boss; this one is only checked through the boss's own list.
    manager()->revivePlayer();
    EXPECT_FALSE(m->isAlive());
    for (CBossBullet* bullet : boss->getBossBullets()) {
        EXPECT_FALSE(bullet->isVisible());
    }
}

// ---- scoring ----------------------------------------------------------------------------------

TEST_F(RunStep, MonsterScoreDependsOnTheHeightAboveTheHero)
{
    const MonsterData* row = manager()->getMonsterData(1);
    ASSERT_NE(row, nullptr);
    ASSERT_GT(row->score, 0);
    CMonster* m = manager()->createMonster(1, 60);
    const float heroY = hero()->getPositionY();
    // The hero stands playerOffset above the bottom, so this is the height left between the hero
    // and the top of the screen, the range over which the bonus falls.
    const float band = CDisplay::height - static_cast<float>(CArchiveUtil::GlobalConfig.playerOffset);
    struct Case {
        float dy;
        bool noBonus;
        int multiplier;
    };
    // The closer above the hero, the higher the multiplier. With a band of 800, a monster 1 above
    // scores 5 times, one 400 above 3 times and one 720 above once. Monsters below the hero and
    // kills without bonus score once as well.
    const Case cases[] = {
        {1, false, 5}, {band * 0.9f, false, 1}, {band * 0.5f, false, 3}, {-30, false, 1}, {1, true, 1}};
    for (const Case& c : cases) {
        // Score and experience add up over the cases, so each case is judged by its own increase.
        const int before = manager()->getScore();
        const int exp = manager()->getExperience();
        m->setLocation(100, heroY + c.dy);
        manager()->getScoreFromMonster(m, c.noBonus);
        EXPECT_EQ(manager()->getScore() - before, row->score * c.multiplier) << "dy " << c.dy;
        // A negative experience value in the row adds nothing instead of taking some away.
        EXPECT_EQ(manager()->getExperience() - exp, std::max(row->exp, 0));
    }

    hero()->setDoubleScore();
    ASSERT_TRUE(hero()->isDoubleScore());
    const int before = manager()->getScore();
    m->setLocation(100, heroY + 1);
    manager()->getScoreFromMonster(m, false);
    // The height bonus is applied first, then the double score factor, and the result is cut to a
    // whole number. A row score of 3 with a factor of 1.5 gives 15, then 22.5, then 22.
    EXPECT_EQ(manager()->getScore() - before,
              static_cast<int>(static_cast<float>(row->score * 5) * hero()->getDoubleScoreMult()));
}

TEST_F(RunStep, MonstersWithoutARowOrScoreScoreNothing)
{
    CMonster* m = manager()->createMonster(1, 60);
    // Works on a copy that is handed back after each change, since the manager's own table is only
    // replaced as a whole. The monster was created while its row still existed.
    std::map<int, MonsterData> table = manager()->getMonsterData();
    table[1].score = 0;
    manager()->setMonsterData(table);
    manager()->getScoreFromMonster(m, false);
    table.erase(1);
    manager()->setMonsterData(table);
    manager()->getScoreFromMonster(m, false);
    // A null monster is accepted and scores nothing.
    manager()->getScoreFromMonster(nullptr, false);
    EXPECT_EQ(manager()->getScore(), 0);
    EXPECT_EQ(manager()->getExperience(), 0);
}

TEST_F(RunStep, BossScoreDependsOnItsLevel)
{
    manager()->setBossCountDown(0);
    manager()->setWaveCountDown(0);
    manager()->stepWave();
    CBoss* boss = manager()->getBoss();
    ASSERT_NE(boss, nullptr);
    const BossData& row = boss->getBossData();
    boss->setLevel(row.bossLevelMin + 4);
    manager()->getScoreFromBoss();
    EXPECT_EQ(manager()->getScore(), row.score);
    EXPECT_EQ(manager()->getExperience(), row.exp);
    // Up to four levels above the boss's minimum only the row's score counts; at five levels 200
    // is added. For a row score of 1000 the two kills give 1000 + 1200 = 2200, and each call also
    // counts one boss as killed.
    boss->setLevel(row.bossLevelMin + 5);
    manager()->getScoreFromBoss();
    EXPECT_EQ(manager()->getScore(), 2 * row.score + 200);
    EXPECT_EQ(manager()->getBossesKilled(), 2);
}

// ---- bullets ----------------------------------------------------------------------------------

TEST_F(RunStep, HeroBulletsGetABodyAndGoOnTheBulletBatch)
{
    CBullet* bullet = manager()->newBullet(1, 1, 1000);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getParent(), static_cast<zen::Node*>(layer_->getDisplay()->getBulletBatch()));
    ASSERT_NE(bullet->getPhysicsBody(), nullptr);
    // The category bits decide which fixtures Box2D lets this one collide with, so a wrong value
    // would make the bullet pass through its targets.
    EXPECT_EQ(bullet->getPhysicsBody()->GetFixtureList()->GetFilterData().categoryBits, CATEGORY_PLAYER_BULLET);
    EXPECT_FLOAT_EQ(bullet->getSpeed(), 1000.f);
    EXPECT_EQ(manager()->newBullet(99, 99, 1000), nullptr) << "no picture for that actor";
}

TEST_F(RunStep, PetBulletsComeFromTheCreatorOfTheirType)
{
    for (int t = 0; t < PET_BULLET_TYPE_COUNT; ++t) {
        const auto type = static_cast<PetBulletType>(t);
        CPetBullet* bullet = manager()->newPetBullet(nullptr, type, 500);
        ASSERT_NE(bullet, nullptr) << t;
        // Gives the class the object was really created as, not the declared base. The comparison
        // is exact, so a subclass returned for a plain type would fail too.
        const std::type_info& kind = typeid(*bullet);
        switch (type) {
        case PET_BULLET_INTEL:
            EXPECT_EQ(kind, typeid(CPetIntelBullet));
            break;
        case PET_BULLET_COOL:
            EXPECT_EQ(kind, typeid(CPetCoolBullet));
            break;
        case PET_BULLET_ELECT:
            EXPECT_EQ(kind, typeid(CPetElectBullet));
            break;
        case PET_BULLET_EXPLODE:
            EXPECT_EQ(kind, typeid(CPetExplodeBullet));
            break;
        default:
            EXPECT_EQ(kind, typeid(CPetBullet)) << t;
            break;
        }
        EXPECT_EQ(bullet->getType(), type);
        EXPECT_FLOAT_EQ(bullet->getSpeed(), 500.f);
        EXPECT_EQ(bullet->getParent(), layer_->getDisplay());
        EXPECT_EQ(bullet->getZOrder(), 4);
        ASSERT_NE(bullet->getPhysicsBody(), nullptr);
        EXPECT_EQ(bullet->getPhysicsBody()->GetFixtureList()->GetFilterData().categoryBits, CATEGORY_PLAYER_BULLET);
    }
    // A type without a creator gives null, so callers have to check the result.
    EXPECT_EQ(manager()->newPetBullet(nullptr, static_cast<PetBulletType>(9), 500), nullptr);
}

// ---- the hero ---------------------------------------------------------------------------------

TEST_F(RunStep, TheHeroStandsAboveTheBottomOnTheDisplay)
{
    CPlayer* p = hero();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getParent(), layer_->getDisplay());
    EXPECT_EQ(p->getZOrder(), 3);
    EXPECT_FLOAT_EQ(p->getPositionX(), CDisplay::cx);
    EXPECT_FLOAT_EQ(p->getPositionY(), CDisplay::bottom + static_cast<float>(CArchiveUtil::GlobalConfig.playerOffset));
    ASSERT_NE(p->getPhysicsBody(), nullptr);
    EXPECT_EQ(p->getPhysicsBody()->GetFixtureList()->GetFilterData().categoryBits, CATEGORY_PLAYER);
    EXPECT_FLOAT_EQ(p->getSpeed(), static_cast<float>(manager()->getCurStageData().actorSpeed));
}

TEST_F(RunStep, ChangingTheActorReplacesTheHeroWhereItWas)
{
    // Keeps the old hero alive after the manager replaces it, so that its parent and body can
    // still be examined.
    zen::RefPtr<CPlayer> before = hero();
    manager()->changeActor(CArchiveUtil::sharedArchive()->getSelectActor());
    EXPECT_EQ(hero(), before.get()) << "the hero in play already";

    // Away from the starting column, so that a new hero at 150 proves the position was carried
    // over.
    before->setLocation(150, before->getPositionY());
    const std::size_t queued = manager()->getQueuedBodyCount();
    CMonster* m = manager()->createMonster(1, 60);
    // The change is made from a paused run, and changeActor() itself has to lift the pause.
    layer_->setPauseAll(true);
    manager()->changeActor(ACTOR_WOMAN);
    ASSERT_NE(hero(), before.get());
    EXPECT_EQ(CArchiveUtil::sharedArchive()->getSelectActor(), ACTOR_WOMAN);
    EXPECT_EQ(hero()->getActorType(), ACTOR_WOMAN);
    EXPECT_FLOAT_EQ(hero()->getPositionX(), 150.f);
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_EQ(before->getPhysicsBody(), nullptr);
    // The old hero's body is queued like any other and goes with the next manager step, which the
    // frame at the end confirms.
    EXPECT_GT(manager()->getQueuedBodyCount(), queued);
    EXPECT_FALSE(m->isAlive());
    EXPECT_FALSE(layer_->getPauseAll()) << "the run resumes";

    frame();
    EXPECT_EQ(manager()->getQueuedBodyCount(), 0u);
}

TEST_F(RunStep, ResourcesRegisterTheRunsAnimations)
{
    zen::AnimationCache& cache = zen::AnimationCache::instance();
    for (const auto& [id, row] : CArchiveUtil::sharedArchive()->getMonsterMap()) {
        (void)row;
        // The animation name is built from the table's id, so id 3 needs "monster3_ani". A new row
        // in the monster table needs its animation registered as well.
        EXPECT_TRUE(cache.hasAnimation("monster" + std::to_string(id) + "_ani")) << "monster " << id;
    }
    EXPECT_TRUE(cache.hasAnimation("double_score"));
    EXPECT_TRUE(cache.hasAnimation("sprint"));
    EXPECT_TRUE(cache.hasAnimation("monster_hit"));
    EXPECT_TRUE(zen::SpriteFrameCache::instance().hasFrame("article1.png"));
    manager()->unloadResouce();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_FALSE(zen::SpriteFrameCache::instance().hasFrame("article1.png"));
    // Both caches are shared beyond this test, so the resources are loaded again for whatever uses
    // them next.
    manager()->loadResource();
}
