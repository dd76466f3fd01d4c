// Missile warnings: the lines behind the actors and the marks in front of them share their timers,
// reuse and following; each then has its own look and its own way of being cleared.

#include <climits>
#include <cmath>

#include "engine/scene/Sprite.h"
#include "game/run/CMissile.h"
#include "game/scene/CBackStaticLayer.h"
#include "game/scene/CFrontStaticLayer.h"
#include "tests/support/GameLayerFixture.h"

using namespace zrtest;

namespace {

// Gives the shared tests one set of static names for the lines of the back layer. Marks offers the
// same names for the other kind, and since each typed test is compiled for both, a name used there
// has to exist in both structs.
struct Lines {
    static CBackStaticLayer* layer(CGameLayer* g) { return g->getBackStaticLayer(); }
    static void request(CGameLayer* g, float x, bool follow, float delay) { layer(g)->warningLine(x, follow, delay); }
    static std::size_t made(CGameLayer* g) { return layer(g)->getLines().size(); }
    static zen::Sprite* sprite(CGameLayer* g, std::size_t i) { return layer(g)->getLines()[i].line.get(); }
    static int onScreen(CGameLayer* g) { return layer(g)->getLinesOnScreen(); }
    static void step(CGameLayer* g, float dt) { layer(g)->step(dt); }
    static void clean(CGameLayer* g) { layer(g)->cleanAllLine(); }
    static float y() { return CDisplay::cy; }
};

// Counterpart of Lines for the front layer. The two differ in height as well: a mark sits nine
// tenths of the way up the display, so with a bottom of 0 and a height of 800 it would be at 720,
// while a line is centred.
struct Marks {
    static CFrontStaticLayer* layer(CGameLayer* g) { return g->getFrontStaticLayer(); }
    static void request(CGameLayer* g, float x, bool follow, float delay) { layer(g)->warningMark(x, follow, delay); }
    static std::size_t made(CGameLayer* g) { return layer(g)->getMarks().size(); }
    static zen::Sprite* sprite(CGameLayer* g, std::size_t i) { return layer(g)->getMarks()[i].mark.get(); }
    static int onScreen(CGameLayer* g) { return layer(g)->getMarksOnScreen(); }
    static void step(CGameLayer* g, float dt) { layer(g)->step(dt); }
    static void clean(CGameLayer* g) { layer(g)->cleanAllMark(); }
    static float y() { return CDisplay::bottom + 0.9f * CDisplay::height; }
};

// A started run that is then frozen, so that the tests themselves decide when a warning layer
// steps. Director frames still run sprite actions such as the pulse and the blink.
class FrozenRun : public SceneTest {
public:
    void SetUp() override
    {
        SceneTest::SetUp();
        game = startGame();
        ASSERT_NE(game, nullptr);
        // Has to follow startGame(), which leaves the run moving. From here on the warning timers
        // are driven by explicit step() calls, which makes frame counts predictable.
        game->setPauseAll(true);
    }
    /// Missiles on the display now.
    static int missilesOut()
    {
        int n = 0;
        // A missile counts as out only while it has a parent. Entries of the manager's list
        // without one are passed over, so the list's size is not the answer.
        for (CMissile* m : manager()->getMissiles())
            n += m->getParent() ? 1 : 0;
        return n;
    }
    /// The missile launched last (the last one on the display), or null.
    static CMissile* lastMissile()
    {
        CMissile* last = nullptr;
        // Last means last in the manager's list among the missiles with a parent; no launch time
        // is compared.
        for (CMissile* m : manager()->getMissiles())
            if (m->getParent())
                last = m;
        return last;
    }

protected:
    CGameLayer* game = nullptr;
};

// Runs each shared test once for Lines and once for Marks. The base members depend on the template
// parameter, which is why the test bodies reach them through this->.
template <class W>
class WarningTest : public FrozenRun {
protected:
    /// Steps only the warning layer, frame by frame, until `done` holds; the frames it took (-1: never).
    template <class F>
    int framesUntil(F done, float dt = kFrame, int limit = 1000)
    {
        // The condition is checked after each step, so the result is the number of steps taken and
        // is at least 1, even if the condition already held. The default limit of 1000 steps is
        // about 16.7 s at 1/60 s each.
        for (int n = 1; n <= limit; ++n) {
            W::step(game, dt);
            if (done())
                return n;
        }
        // With a condition that is never true, this end is reached on purpose: the call then
        // simply takes `limit` steps.
        return -1;
    }
};

using WarningKinds = ::testing::Types<Lines, Marks>;
TYPED_TEST_SUITE(WarningTest, WarningKinds);

// No step is taken here: parent, order, height and tag must be right as soon as the request
// returns. The tag carries the follow flag, 1 for a warning that follows and 0 for one that stays.
TYPED_TEST(WarningTest, IsPlacedHiddenOnTopAndCarriesTheFollowFlag)
{
    TypeParam::request(this->game, 123.f, true, 0.5f);
    TypeParam::request(this->game, 456.f, false, 0.5f);
    ASSERT_EQ(TypeParam::made(this->game), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        zen::Sprite* s = TypeParam::sprite(this->game, i);
        EXPECT_EQ(s->getParent(), TypeParam::layer(this->game));
        EXPECT_EQ(s->getZOrder(), INT_MAX);
        EXPECT_FALSE(s->isVisible());
        EXPECT_FLOAT_EQ(s->getPositionY(), TypeParam::y());
        EXPECT_EQ(s->getTag(), i == 0 ? 1 : 0);
    }
    EXPECT_FLOAT_EQ(TypeParam::sprite(this->game, 0)->getPositionX(), 123.f);
}

TYPED_TEST(WarningTest, ShowsAfterItsDelayAndLaunchesTwoSecondsLater)
{
    TypeParam::request(this->game, 200.f, false, 0.5f);
    zen::Sprite* s = TypeParam::sprite(this->game, 0);
    const int shown = this->framesUntil([&] { return s->isVisible(); });
    // 0.5 s at 1/60 s a step is 30 steps. The tolerance of one allows for rounding in the summed
    // float time.
    EXPECT_NEAR(shown, 30, 1);
    const int before = FrozenRun::missilesOut();
    // Counting restarts at the step that showed the warning, so 120 steps are the 2 s after the
    // delay and not the whole 2.5 s. The launch is noticed by the warning leaving its layer.
    const int launched = this->framesUntil([&] { return !s->getParent(); });
    EXPECT_NEAR(launched, 120, 1);
    EXPECT_EQ(FrozenRun::missilesOut(), before + 1);
    ASSERT_NE(FrozenRun::lastMissile(), nullptr);
    EXPECT_FLOAT_EQ(FrozenRun::lastMissile()->getPositionX(), 200.f);
}

TYPED_TEST(WarningTest, TimersRunAtTheSquareOfTheTimeScale)
{
    // dt already carries the time scale and the timers take it again: at 0.5 a 0.5 s delay lasts
    // 2 s of frames.
    SceneTest::manager()->setTimeScale(0.5f);
    TypeParam::request(this->game, 200.f, false, 0.5f);
    zen::Sprite* s = TypeParam::sprite(this->game, 0);
    // Each step passes 1/120 s, which the timer halves again to 1/240 s, so 0.5 s takes 120 steps.
    // Scaling only once would give 60.
    const int shown = this->framesUntil([&] { return s->isVisible(); }, kFrame * 0.5f);
    EXPECT_NEAR(shown, 120, 1);
}

TYPED_TEST(WarningTest, SameFrameRequestsGetTwoSpritesAndLaterOnesReuseThem)
{
    // No step runs between the two requests, so the first sprite is still in use and the second
    // request cannot take it over.
    TypeParam::request(this->game, 100.f, false, 0.f);
    TypeParam::request(this->game, 300.f, false, 0.f);
    EXPECT_EQ(TypeParam::made(this->game), 2u);
    EXPECT_NE(TypeParam::sprite(this->game, 0), TypeParam::sprite(this->game, 1));
    EXPECT_EQ(TypeParam::onScreen(this->game), 2);
    EXPECT_GT(this->framesUntil([&] { return TypeParam::onScreen(this->game) == 0; }), 0);
    EXPECT_EQ(FrozenRun::missilesOut(), 2);

    // Both sprites are free by now, so the list must stay at two entries while one of them goes
    // back on screen.
    TypeParam::request(this->game, 500.f, true, 1.f);
    EXPECT_EQ(TypeParam::made(this->game), 2u);
    EXPECT_EQ(TypeParam::onScreen(this->game), 1);
    // The reused one starts its timers afresh.
    zen::Sprite* reused = TypeParam::sprite(this->game, 0)->getParent() ? TypeParam::sprite(this->game, 0)
                                                                        : TypeParam::sprite(this->game, 1);
    // Either sprite may be the reused one, so it was picked by having a parent. Its earlier use
    // had no delay; old timer values would show it well before the 60 steps of its new 1 s delay.
    EXPECT_FALSE(reused->isVisible());
    EXPECT_NEAR(this->framesUntil([&] { return reused->isVisible(); }), 60, 1);
}

TYPED_TEST(WarningTest, AFollowingWarningMovesTowardTheHeroWithoutOvershooting)
{
    const float heroX = SceneTest::player()->getPositionX();
    const float speed = static_cast<float>(SceneTest::manager()->getCurStageData().missileRandFollowSpeed);
    ASSERT_GT(speed, 0.f);
    // Speed times dt is 3 units whatever the stage data says. The warning 2 units left of the hero
    // must stop on the hero, the one 10 units right ends 7 away, and the one that does not follow
    // keeps its place.
    const float dt = 3.f / speed; // at most 3 units per step
    TypeParam::request(this->game, heroX - 2.f, true, 5.f);
    TypeParam::request(this->game, heroX + 10.f, true, 5.f);
    TypeParam::request(this->game, heroX - 50.f, false, 5.f);
    TypeParam::step(this->game, dt);
    EXPECT_FLOAT_EQ(TypeParam::sprite(this->game, 0)->getPositionX(), heroX);
    EXPECT_FLOAT_EQ(TypeParam::sprite(this->game, 1)->getPositionX(), heroX + 7.f);
    EXPECT_FLOAT_EQ(TypeParam::sprite(this->game, 2)->getPositionX(), heroX - 50.f);
}

TYPED_TEST(WarningTest, AFollowingWarningLaunchesAnUncountableMissile)
{
    for (bool follow : {true, false}) {
        TypeParam::request(this->game, SceneTest::player()->getPositionX(), follow, 0.f);
        // Both warnings start at the hero's position, so the follow flag is what differs between
        // the two passes. The missile is read once its warning has left the screen.
        this->framesUntil([&] { return TypeParam::onScreen(this->game) == 0; });
        ASSERT_NE(FrozenRun::lastMissile(), nullptr);
        EXPECT_EQ(FrozenRun::lastMissile()->getCountable(), !follow);
    }
}

TYPED_TEST(WarningTest, ClearingDuringTheWaitTakesTheWarningAwayWithoutAMissile)
{
    TypeParam::request(this->game, 200.f, true, 0.5f);
    // Ten steps are about 0.17 s, well inside the 0.5 s delay, so the warning is cleared while
    // still hidden.
    this->framesUntil([] { return false; }, kFrame, 10);
    TypeParam::clean(this->game);
    EXPECT_EQ(TypeParam::onScreen(this->game), 0);
    // Uncleared, the warning would launch about 150 steps after its request. 10 and 200 steps go
    // past that, so a timer left running would show up as a missile.
    this->framesUntil([] { return false; }, kFrame, 200);
    EXPECT_EQ(FrozenRun::missilesOut(), 0);
}

// ---- what differs -----------------------------------------------------------------------------------

class LineTest : public FrozenRun {};

TEST_F(LineTest, IsAnAdditiveScreenTallPictureThatPulsesHorizontally)
{
    CBackStaticLayer* back = game->getBackStaticLayer();
    back->warningLine(200.f, false, 0.f);
    zen::Sprite* line = back->getLines()[0].line.get();
    EXPECT_EQ(line->getBlendFunc(), zen::BlendFunc::additive());
    EXPECT_FLOAT_EQ(line->getContentSize().height, CDisplay::height);
    run(0.5f);
    // The width goes from 1 to 0.2 in half a second and back in the next. That is about 0.027 a
    // frame on average, so the tolerance is roughly one frame.
    EXPECT_NEAR(line->getScaleX(), 0.2f, 0.03f);
    EXPECT_FLOAT_EQ(line->getScaleY(), 1.f);
    run(0.5f);
    EXPECT_NEAR(line->getScaleX(), 1.f, 0.03f);

    // A paused layer freezes the pulse of its lines.
    run(0.25f);
    // Paused a quarter of the way through the pulse, where the width is changing. A further 0.3 s
    // would bring a running pulse to a different width, whereas 0.5 s could land on the same width
    // on the way back.
    back->onPause();
    const float frozen = line->getScaleX();
    run(0.3f);
    EXPECT_FLOAT_EQ(line->getScaleX(), frozen);
    back->onResume();
    run(0.1f);
    EXPECT_NE(line->getScaleX(), frozen);

    // The same line, used again, pulses again from full width.
    back->cleanAllLine();
    // Cleared in mid-pulse and requested again. The list still has one entry, so `line` points at
    // the reused sprite, which must not keep the width it was cleared with.
    back->warningLine(300.f, false, 0.f);
    ASSERT_EQ(back->getLines().size(), 1u);
    EXPECT_FLOAT_EQ(line->getScaleX(), 1.f);
    run(0.5f);
    EXPECT_NEAR(line->getScaleX(), 0.2f, 0.03f);
}

TEST_F(LineTest, BossTintFadesInAndOut)
{
    CBackStaticLayer* back = game->getBackStaticLayer();
    EXPECT_EQ(back->getOpacity(), 0);
    back->fadeIn();
    run(0.5f);
    // Halfway to 128 is 64, and the wide bounds only ask that the tint is on its way. The next 0.6
    // s bring the total to 1.1 s, by which time the fade has ended.
    EXPECT_GT(back->getOpacity(), 40);
    EXPECT_LT(back->getOpacity(), 90);
    run(0.6f);
    EXPECT_EQ(back->getOpacity(), 128);
    back->fadeOut();
    run(1.1f);
    EXPECT_EQ(back->getOpacity(), 0);
}

class MarkTest : public FrozenRun {};

TEST_F(MarkTest, BlinksWithAnAlertWhenItShowsEachTimeItIsUsed)
{
    CFrontStaticLayer* front = game->getFrontStaticLayer();
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        front->warningMark(200.f, false, 0.f);
        ASSERT_EQ(front->getMarks().size(), 1u);
        zen::Sprite* mark = front->getMarks()[0].mark.get();
        // Drops the calls of the earlier use, so the count of one alert belongs to this use alone.
        audio.clearCalls();
        front->step(kFrame);
        EXPECT_TRUE(mark->isVisible());
        EXPECT_EQ(audio.countCalls("playEffect", "sound/alert_big.ogg"), 1u);
        // A blink left over from the first use would make this two in the second round.
        EXPECT_EQ(mark->numberOfRunningActions(), 1u);
        int hidden = 0;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            hidden += mark->isVisible() ? 0 : 1;
        }
        // Two blinks a second: hidden about half the time.
        EXPECT_NEAR(hidden, 30, 4);
        // Frees the mark, so the next round reuses it and the list stays at one entry.
        front->cleanAllMark();
    }
}

TEST_F(MarkTest, ClearingGivesBackTheWaveCountOfEachMarkThatDidNotFollow)
{
    CFrontStaticLayer* front = game->getFrontStaticLayer();
    manager()->setWaveCountDown(5);
    for (int i = 0; i < 3; ++i)
        front->warningMark(100.f + 100.f * i, false, 1.f);
    front->warningMark(player()->getPositionX(), true, 1.f);
    front->cleanAllMark();
    // Three marks that do not follow take the count from 5 to 2; the following one leaves it
    // alone.
    EXPECT_EQ(manager()->getWaveCountDown(), 2);
    EXPECT_EQ(front->getMarksOnScreen(), 0);
    // Marks already gone count nothing.
    front->cleanAllMark();
    EXPECT_EQ(manager()->getWaveCountDown(), 2);
}

TEST_F(MarkTest, KillingAllEnemiesClearsLinesAndMarks)
{
    manager()->setWaveCountDown(5);
    // One call puts up both a line and a mark for the same warning.
    manager()->warningShow(200.f, false, 1.f);
    ASSERT_EQ(game->getBackStaticLayer()->getLinesOnScreen(), 1);
    ASSERT_EQ(game->getFrontStaticLayer()->getMarksOnScreen(), 1);
    manager()->killAllEnemies();
    EXPECT_EQ(game->getBackStaticLayer()->getLinesOnScreen(), 0);
    EXPECT_EQ(game->getFrontStaticLayer()->getMarksOnScreen(), 0);
    // The count drops from 5 to 4, not to 3: the pair is one warning, and only its mark is
    // counted.
    EXPECT_EQ(manager()->getWaveCountDown(), 4);
}

} // namespace
