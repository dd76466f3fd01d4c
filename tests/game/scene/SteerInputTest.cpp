// Keys and game controllers in a run: steady steering, the skill, slow time and pause, and nothing
// at all where no run moves.

#include "game/scene/CSteerInput.h"
#include "tests/support/GameLayerFixture.h"

using namespace zrtest;

namespace {

class SteerInputTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        game = startGame();
        ASSERT_NE(game, nullptr);
        ASSERT_FALSE(game->getPauseAll());
        CArchiveUtil::sharedArchive()->setConsumePropCount(CONSUME_LIGHT, 20);
        CArchiveUtil::sharedArchive()->setConsumePropCount(CONSUME_DECELERATE, 20);
    }
    static CSteerInput* input() { return CSteerInput::sharedInput(); }
    int skillsFired() const { return CObjectManager::kPropUsesPerRun - manager()->getSkillUses(); }
    int slowsFired() const { return CObjectManager::kPropUsesPerRun - manager()->getSlowUses(); }

    CGameLayer* game = nullptr;
};

TEST_F(SteerInputTest, AHeldAxisMovesTheHeroAtASteadySpeedPerFrame)
{
    // Full deflection: 720 units a second, one 1/60 s frame each call; the axis is clamped.
    struct Case {
        float axis;
        float dx;
    } cases[] = {{1.f, 12.f}, {-0.5f, -6.f}, {3.f, 12.f}, {-7.f, -12.f}, {0.f, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        player()->setLocation(CDisplay::cx, player()->getPositionY());
        const float y = player()->getPositionY();
        EXPECT_EQ(input()->steer(c.axis), c.axis != 0.f);
        EXPECT_NEAR(player()->getPositionX(), CDisplay::cx + c.dx, 1e-3);
        EXPECT_FLOAT_EQ(player()->getPositionY(), y);
    }
}

TEST_F(SteerInputTest, SteeringStopsAtTheScreensEdgeAsADragDoes)
{
    for (int i = 0; i < 200; ++i)
        input()->steer(1.f);
    const float edge = player()->getPositionX();
    EXPECT_LE(edge, CDisplay::right);
    input()->steer(1.f);
    EXPECT_FLOAT_EQ(player()->getPositionX(), edge);
}

TEST_F(SteerInputTest, SkillAndSlowTimeSpendTheHerosProps)
{
    EXPECT_TRUE(input()->fireSkill());
    EXPECT_EQ(skillsFired(), 1);
    EXPECT_EQ(slowsFired(), 0);
    EXPECT_TRUE(input()->slowTime());
    EXPECT_EQ(slowsFired(), 1);
    EXPECT_EQ(CArchiveUtil::sharedArchive()->getConsumePropCount(CONSUME_LIGHT), 19);
    EXPECT_EQ(CArchiveUtil::sharedArchive()->getConsumePropCount(CONSUME_DECELERATE), 19);
}

TEST_F(SteerInputTest, PauseOpensThePauseMenuOnceAndTheMenuIgnoresIt)
{
    EXPECT_TRUE(input()->pauseRun());
    EXPECT_TRUE(game->isPausedByUser());
    EXPECT_TRUE(game->getPauseLayer()->isVisible());
    // Paused: a second press neither resumes the run nor counts.
    EXPECT_FALSE(input()->pauseRun());
    EXPECT_TRUE(game->getPauseAll());
    EXPECT_TRUE(game->getPauseLayer()->isVisible());
}

// Wherever no run moves, every input is refused and changes nothing. The cases run in this order
// on one run; each puts back what it changed, the last one leaves the run for another screen.
TEST_F(SteerInputTest, NothingHappensWhereNoRunMoves)
{
    enum Where { Frozen, Stopped, OtherScreen };
    const std::pair<Where, const char*> cases[] = {
        {Frozen, "frozen run (opening, last life, revive)"},
        {Stopped, "frame loop stopped (in the background)"},
        {OtherScreen, "another screen runs"},
    };
    zen::Director* director = zen::Director::getInstance();
    for (const auto& [where, name] : cases) {
        SCOPED_TRACE(name);
        const float x = player()->getPositionX();
        if (where == Frozen)
            game->setPauseAll(true);
        else if (where == Stopped)
            director->stopAnimation();
        else
            runScreen();
        EXPECT_EQ(CSteerInput::movingRun(), nullptr);
        EXPECT_FALSE(input()->steer(1.f));
        EXPECT_FALSE(input()->fireSkill());
        EXPECT_FALSE(input()->slowTime());
        EXPECT_FALSE(input()->pauseRun());
        if (where != OtherScreen) {
            EXPECT_FLOAT_EQ(player()->getPositionX(), x);
            EXPECT_FALSE(game->isPausedByUser());
        }
        EXPECT_EQ(CArchiveUtil::sharedArchive()->getConsumePropCount(CONSUME_LIGHT), 20);
        EXPECT_EQ(CArchiveUtil::sharedArchive()->getConsumePropCount(CONSUME_DECELERATE), 20);
        if (where == OtherScreen)
            continue; // the game layer went with its scene
        game->setPauseAll(false);
        director->startAnimation();
        EXPECT_EQ(CSteerInput::movingRun(), game) << "the run moves again";
    }
}

} // namespace
