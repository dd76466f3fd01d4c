// The desktop host without a display: headless frames, screenshots, input and lifecycle events.
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDelegate.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDelegate.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#if defined(ZR_HAVE_GL_RENDERER)
#include "engine/render/GlRenderer.h"
#endif
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "hosts/desktop/DemoDelegate.h"
#include "hosts/desktop/DesktopHost.h"
#include "tests/support/DrawCases.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include "tests/support/GlobalGuard.h"

using namespace zen;
using namespace zrtest;

namespace {

// An application that records its lifecycle and shows one colour.
struct RecordingApp : AppDelegate {
    int launched = 0, background = 0, foreground = 0;
    bool launchResult = true;
    bool applicationDidFinishLaunching() override
    {
        ++launched;
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B{0, 200, 0, 255}));
        Director::getInstance()->runWithScene(scene);
        return launchResult;
    }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

// A node that records the dt of every update it gets.
struct DtRecorder : Node {
    std::vector<float>* out = nullptr;
    void update(float dt) override { out->push_back(dt); }
};

struct TouchLog : TouchDelegate {
    std::vector<std::pair<char, Vec2>> events;
    bool onTouchBegan(Touch* t) override
    {
        events.emplace_back('b', t->getLocation());
        return true;
    }
    void onTouchMoved(Touch* t) override { events.emplace_back('m', t->getLocation()); }
    void onTouchEnded(Touch* t) override { events.emplace_back('e', t->getLocation()); }
    void onTouchCancelled(Touch* t) override { events.emplace_back('c', t->getLocation()); }
};

struct KeyLog : KeypadDelegate {
    int back = 0, menu = 0;
    void keyBackClicked() override { ++back; }
    void keyMenuClicked() override { ++menu; }
};

HostArguments argsOf(std::vector<std::string> list)
{
    HostArguments a;
    EXPECT_TRUE(a.parse(list)) << a.error();
    return a;
}

SDL_Event mouse(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class DesktopHostTest : public zrtest::GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        Director::getInstance()->reset();
    }
    void TearDown() override
    {
        Director::getInstance()->reset();
        AutoreleasePool::instance().drain();
        GuardedTest::TearDown();
    }
    TempDir dir;
};

} // namespace

TEST_F(DesktopHostTest, HeadlessRunsTheAskedFramesAndSavesTheLastOne)
{
    DesktopHost host(argsOf({"--headless", "--frames", "5", "--screenshot", dir.file("shot.png"), "--size", "32x48",
                             "--data-dir", dir.file("data")}));
    ASSERT_TRUE(host.start());
    RecordingApp app;
    EXPECT_EQ(host.run(app), 0);
    EXPECT_EQ(app.launched, 1);
    EXPECT_EQ(host.framesRun(), 5);
    Image shot;
    ASSERT_TRUE(shot.loadFile(dir.file("shot.png")));
    EXPECT_EQ(shot.width(), 32);
    EXPECT_EQ(shot.height(), 48);
    EXPECT_PIXEL(shot, 16, 24, (Color4B{0, 200, 0, 255}));
    EXPECT_EQ(FileUtils::instance().getWritablePath(), dir.file("data") + "/");
}

// Records the length of every frame after the first (the scene enters on the first frame).
struct TimedApp : RecordingApp {
    std::vector<float> dts;
    bool applicationDidFinishLaunching() override
    {
        Director::getInstance()->setAnimationInterval(1.0 / 30.0);
        RecordingApp::applicationDidFinishLaunching();
        auto* rec = new DtRecorder();
        rec->init();
        rec->out = &dts;
        rec->autorelease();
        rec->scheduleUpdate();
        Director::getInstance()->getNextScene()->addChild(rec);
        return true;
    }
};

TEST_F(DesktopHostTest, HeadlessFramesStepExactlyOneIntervalEach)
{
    TimedApp app;
    DesktopHost host(argsOf({"--headless", "--no-render", "--frames", "4"}));
    ASSERT_TRUE(host.start());
    ASSERT_EQ(host.run(app), 0);
    auto* counting = dynamic_cast<NullRenderer*>(host.renderer());
    ASSERT_TRUE(counting);
    EXPECT_EQ(counting->framesEnded(), 4u);
    EXPECT_EQ(counting->totalCounts().solidQuads, 4u);
    ASSERT_EQ(app.dts.size(), 3u);
    for (float dt : app.dts)
        EXPECT_FLOAT_EQ(dt, 1.f / 30.f);
}

// A paced window measures its frames; an unpaced one (QA walks in a real window) steps exactly one
// interval per frame, as headless runs do, so a walk's timers do not depend on the machine's speed.
TEST_F(DesktopHostTest, AnUnpacedWindowStepsExactlyOneIntervalEach)
{
    TimedApp app;
    DesktopHost host(argsOf({"--unpaced", "--frames", "4", "--size", "32x48", "--data-dir", dir.file("data")}));
    if (!host.start())
        GTEST_SKIP() << "No window can be opened with this video driver.";
    ASSERT_EQ(host.run(app), 0);
    ASSERT_EQ(app.dts.size(), 3u);
    for (float dt : app.dts)
        EXPECT_FLOAT_EQ(dt, 1.f / 30.f);
}

TEST_F(DesktopHostTest, TheDemoSceneDrawsALayerAndALabel)
{
    DesktopHost host(argsOf({"--headless", "--frames", "3", "--screenshot", dir.file("demo.png")}));
    ASSERT_TRUE(host.start());
    DemoDelegate app;
    ASSERT_EQ(host.run(app), 0);
    Image shot;
    ASSERT_TRUE(shot.loadFile(dir.file("demo.png")));
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3) {
            Color4B p = shot.pixel(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_EQ(shot.pixel(5, 5), (Color4B{24, 32, 64, 255}));
    EXPECT_GT(colours.size(), 3u); // the title's ink and its edges
}

TEST_F(DesktopHostTest, AFailedLaunchEndsWithExitCodeOne)
{
    DesktopHost host(argsOf({"--headless", "--no-render", "--frames", "3"}));
    ASSERT_TRUE(host.start());
    RecordingApp app;
    app.launchResult = false;
    LogCapture logs;
    EXPECT_EQ(host.run(app), 1);
    EXPECT_EQ(host.framesRun(), 0);
}

TEST_F(DesktopHostTest, TheLeftButtonIsOneTouchInDesignUnits)
{
    DesktopHost host(argsOf({"--headless", "--no-render"}));
    ASSERT_TRUE(host.start());
    RecordingApp app;
    TouchLog touches;
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(&touches, 0, true);
    // Frame 640 × 960 pixels, design 640 × 960: design y = 960 − pixel row.
    host.handleEvent(mouse(SDL_MOUSEMOTION, 1, 1), app); // no button: nothing
    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 900), app);
    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 900), app); // already down
    host.handleEvent(mouse(SDL_MOUSEMOTION, 120, 800), app);
    host.handleEvent(mouse(SDL_MOUSEBUTTONUP, 130, 700), app);
    host.handleEvent(mouse(SDL_MOUSEBUTTONUP, 130, 700), app); // already up
    SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    right.button.button = SDL_BUTTON_RIGHT;
    host.handleEvent(right, app);
    ASSERT_EQ(touches.events.size(), 3u);
    EXPECT_EQ(touches.events[0], (std::pair{'b', Vec2(100, 60)}));
    EXPECT_EQ(touches.events[1], (std::pair{'m', Vec2(120, 160)}));
    EXPECT_EQ(touches.events[2], (std::pair{'e', Vec2(130, 260)}));

    host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 0, 0), app);
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), app);
    ASSERT_EQ(touches.events.size(), 5u);
    EXPECT_EQ(touches.events[4].first, 'c');
    Director::getInstance()->getTouchDispatcher()->removeDelegate(&touches);
}

TEST_F(DesktopHostTest, EscapeAndBackspaceAreBackAndF1IsMenu)
{
    DesktopHost host(argsOf({"--headless", "--no-render"}));
    ASSERT_TRUE(host.start());
    RecordingApp app;
    KeyLog keys;
    Director::getInstance()->getKeypadDispatcher()->addDelegate(&keys);
    host.handleEvent(key(SDLK_ESCAPE), app);
    host.handleEvent(key(SDLK_BACKSPACE), app);
    host.handleEvent(key(SDLK_ESCAPE, true), app); // held key repeats are not presses
    host.handleEvent(key(SDLK_F1), app);
    host.handleEvent(key(SDLK_a), app);
    EXPECT_EQ(keys.back, 2);
    EXPECT_EQ(keys.menu, 1);
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(&keys);
}

TEST_F(DesktopHostTest, MinimiseAndRestoreAreBackgroundAndForegroundOnceEach)
{
    DesktopHost host(argsOf({"--headless", "--no-render"}));
    ASSERT_TRUE(host.start());
    RecordingApp app;
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED), app); // not in the background: nothing
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED), app);
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_HIDDEN), app);
    EXPECT_TRUE(host.inBackground());
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED), app);
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_SHOWN), app);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    EXPECT_FALSE(host.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    host.handleEvent(quit, app);
    EXPECT_TRUE(host.quitRequested());
}

TEST_F(DesktopHostTest, TheDirectorEndingStopsTheLoop)
{
    struct EndingApp : RecordingApp {
        bool applicationDidFinishLaunching() override
        {
            RecordingApp::applicationDidFinishLaunching();
            Director::getInstance()->end();
            return true;
        }
    } app;
    DesktopHost host(argsOf({"--headless", "--no-render"})); // no frame limit
    ASSERT_TRUE(host.start());
    EXPECT_EQ(host.run(app), 0);
    EXPECT_EQ(host.framesRun(), 0);
}

// The window's renderer: GL by default, the SDL renderer when asked for or when the video driver
// has no GL (CTest runs SDL's dummy driver; the window test script runs these under Xvfb).
TEST_F(DesktopHostTest, TheWindowDrawsWithGlWhereTheDriverHasItAndWithSdlOtherwise)
{
    struct Case {
        std::vector<std::string> args;
        bool gl; // expected where the driver offers GL
    };
    const Case cases[] = {
        {{"--frames", "2", "--size", "40x60"}, true},
        {{"--frames", "2", "--size", "40x60", "--renderer", "sdl"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        Director::getInstance()->reset(); // the last run ended the director
        DesktopHost host(argsOf(c.args));
        LogCapture logs;
        if (!host.start())
            GTEST_SKIP() << "no window can be opened here";
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool driverHasGl = driver && std::string(driver) != "dummy";
        ASSERT_TRUE(host.renderer());
#if defined(ZR_HAVE_GL_RENDERER)
        EXPECT_EQ(dynamic_cast<GlRenderer*>(host.renderer()) != nullptr, c.gl && driverHasGl) << driver;
#endif
        EXPECT_EQ(dynamic_cast<SdlRenderer*>(host.renderer()) != nullptr, !(c.gl && driverHasGl)) << driver;
        RecordingApp app;
        EXPECT_EQ(host.run(app), 0);
        EXPECT_EQ(host.framesRun(), 2);
    }
}

TEST_F(DesktopHostTest, TheApplicationsExitCodeIsTheProgramsAndItHearsWhetherTheFramesRanOut)
{
    struct ExitingApp : RecordingApp {
        int code = 0;
        bool endItself = false;
        int exits = 0;
        bool ranOut = false;
        bool applicationDidFinishLaunching() override
        {
            RecordingApp::applicationDidFinishLaunching();
            if (endItself)
                Director::getInstance()->end();
            return true;
        }
        int applicationWillExit(bool framesRanOut) override
        {
            ++exits;
            ranOut = framesRanOut;
            return code;
        }
    };
    {
        ExitingApp app;
        app.code = 3;
        DesktopHost host(argsOf({"--headless", "--no-render", "--frames", "4"}));
        ASSERT_TRUE(host.start());
        EXPECT_EQ(host.run(app), 3);
        EXPECT_EQ(app.exits, 1);
        EXPECT_TRUE(app.ranOut);
    }
    Director::getInstance()->reset();
    {
        ExitingApp app;
        app.endItself = true;
        DesktopHost host(argsOf({"--headless", "--no-render", "--frames", "4"}));
        ASSERT_TRUE(host.start());
        EXPECT_EQ(host.run(app), 0);
        EXPECT_EQ(app.exits, 1);
        EXPECT_FALSE(app.ranOut) << "the application ended the loop itself";
    }
}

// Used by the window test script: checks the PNG it names in ZR_SCREENSHOT.
TEST(Screenshot, IsNotBlank)
{
    const char* path = std::getenv("ZR_SCREENSHOT");
    if (!path)
        GTEST_SKIP() << "ZR_SCREENSHOT names no screenshot to check.";
    Image shot;
    ASSERT_TRUE(shot.loadFile(path));
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            Color4B p = shot.pixel(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 3u) << "the screenshot is blank";
}

// Used by the window test script: the GL window's screenshot (ZR_SCREENSHOT) matches the SDL
// renderer's (ZR_SCREENSHOT_SDL) of the same frame.
TEST(Screenshot, MatchesTheSdlRenderersPicture)
{
    const char* gl = std::getenv("ZR_SCREENSHOT");
    const char* sdl = std::getenv("ZR_SCREENSHOT_SDL");
    if (!gl || !sdl)
        GTEST_SKIP() << "ZR_SCREENSHOT and ZR_SCREENSHOT_SDL name no pair of screenshots to compare.";
    Image a, b;
    ASSERT_TRUE(a.loadFile(gl));
    ASSERT_TRUE(b.loadFile(sdl));
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    // Both draw the same scene; only edges may round differently.
    EXPECT_LE(differingPixels(a, b, 8), a.width() * a.height() / 200);
}
