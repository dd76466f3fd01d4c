// The real game in the desktop host, driven by injected SDL events as a player at a keyboard would.
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CPauseLayer.h"
#include "game/scene/CSteerInput.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/GameDelegate.h"
#include "tests/support/DesktopHostFixture.h"

#include <functional>
#include <memory>

using namespace zen;
using namespace zrtest;

namespace {

constexpr float kFrame = 1.f / 60.f;

class GameDelegateTest : public DesktopHostTestBase {
protected:
    /// Starts the host headless on `scene` and launches the game in it.
    void launch(const std::string& scene)
    {
        args = argsOf({"--headless", "--no-render", "--scene", scene, "--data-dir", dir.file("data")});
        host = std::make_unique<DesktopHost>(args);
        ASSERT_TRUE(host->start());
        app = std::make_unique<GameDelegate>(args);
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }
    void TearDown() override
    {
        // The scenes go while the game's services still exist, as at the end of the host's loop.
        Director::getInstance()->end();
        Director::getInstance()->stepFrame(0.f);
        app.reset();
        host.reset();
        DesktopHostTestBase::TearDown();
    }
    /// One frame as the host's loop runs it: the held steering first, then the frame.
    void frame()
    {
        app->steer(host->input().axis());
        Director::getInstance()->stepFrame(kFrame);
    }
    /// Runs frames until `done` holds (at most `seconds`); false when it never did.
    bool until(const std::function<bool()>& done, float seconds = 5.f)
    {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done())
                return true;
            frame();
        }
        return done();
    }
    void press(const SDL_Event& e) { host->handleEvent(e, *app); }

    HostArguments args;
    std::unique_ptr<DesktopHost> host;
    std::unique_ptr<GameDelegate> app;
};

TEST_F(GameDelegateTest, EscapeEndsTheStoryVideoStandInAndTheStoryGoesOn)
{
    launch("story");
    ASSERT_TRUE(until([&] { return app->services().isShowingVideoCard(); }));
    press(keyEvent(SDLK_ESCAPE));
    // Well before the card would end by itself.
    EXPECT_TRUE(until([] { return CSceneManager::sharedManager()->getCurrentSceneTag() == SCENE_RANK_LIST; },
                      DesktopHostServices::kVideoCardSeconds / 2));
    EXPECT_FALSE(app->services().isShowingVideoCard());
}

TEST_F(GameDelegateTest, KeysSteerAndFireInARunAndLosingTheFocusPausesIt)
{
    launch("game");
    CArchiveUtil::sharedArchive()->setConsumePropCount(CONSUME_LIGHT, 3);
    ASSERT_TRUE(until([] { return CSteerInput::movingRun() != nullptr; }));
    CGameLayer* game = CSteerInput::movingRun();
    CPlayer* hero = CObjectManager::sharedManager()->getPlayer();
    ASSERT_NE(hero, nullptr);

    // Right held for ten frames: 720 units a second.
    const float x0 = hero->getPositionX();
    press(keyEvent(SDLK_RIGHT));
    for (int i = 0; i < 10; ++i)
        frame();
    press(keyUp(SDLK_RIGHT));
    frame();
    EXPECT_NEAR(hero->getPositionX() - x0, 120.f, 0.5f);

    const int skills = CObjectManager::sharedManager()->getSkillUses();
    press(keyEvent(SDLK_SPACE));
    EXPECT_EQ(CObjectManager::sharedManager()->getSkillUses(), skills - 1);
    EXPECT_EQ(CArchiveUtil::sharedArchive()->getConsumePropCount(CONSUME_LIGHT), 2);

    press(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(game->isPausedByUser());
    ASSERT_NE(game->getPauseLayer(), nullptr);
    EXPECT_TRUE(game->getPauseLayer()->isVisible());
    // Paused, the keys move nothing.
    const float x1 = hero->getPositionX();
    press(keyEvent(SDLK_LEFT));
    frame();
    EXPECT_FLOAT_EQ(hero->getPositionX(), x1);
}

TEST_F(GameDelegateTest, PAndTheControllersStartPauseARunOnce)
{
    struct Case {
        const char* name;
        SDL_Event press;
    } cases[] = {{"P", keyEvent(SDLK_p)}, {"Start", controllerButton(1, SDL_CONTROLLER_BUTTON_START)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launch("game");
        ASSERT_TRUE(until([] { return CSteerInput::movingRun() != nullptr; }));
        CGameLayer* game = CSteerInput::movingRun();
        press(c.press);
        EXPECT_TRUE(game->isPausedByUser());
        EXPECT_TRUE(game->getPauseLayer()->isVisible());
        press(c.press); // the pause menu stays: only its own buttons continue
        EXPECT_TRUE(game->getPauseAll());
        TearDown();
        SetUp();
    }
}

} // namespace
