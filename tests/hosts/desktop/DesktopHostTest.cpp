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
#include "engine/render/SdlRenderer.h"
#if defined(ZR_HAVE_GL_RENDERER)
#include "engine/render/GlRenderer.h"
#endif
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "hosts/desktop/DemoDelegate.h"
#include "hosts/desktop/DesktopHost.h"
#include "tests/support/DrawCases.h"
#include "tests/support/DesktopHostFixture.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include "tests/support/GlobalGuard.h"

using namespace zen;
using namespace zrtest;

namespace {

// A node that records the dt of every update it gets.
struct DtRecorder : Node {
    std::vector<float>* out = nullptr;
    void update(float dt) override { out->push_back(dt); }
};

SDL_Event mouse(Uint32 type, int x, int y)
{
    return mouseEvent(type, x, y);
}

SDL_Event key(SDL_Keycode sym, bool repeat = false, Uint32 type = SDL_KEYDOWN, Uint16 mod = KMOD_NONE)
{
    return keyEvent(sym, repeat, type, mod);
}

using DesktopHostTest = DesktopHostTestBase;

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
    // Nothing to draw into: the director skips drawing altogether, at the size asked for.
    EXPECT_EQ(host.renderer(), nullptr);
    EXPECT_EQ(Director::getInstance()->getRenderer(), nullptr);
    EXPECT_EQ(Director::getInstance()->getFrameSize(), Size(640, 960));
    ASSERT_EQ(host.run(app), 0);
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
// has no GL (CTest runs SDL's dummy driver; the window test script runs these under Xvfb). Where
// GL would draw in software and no renderer is asked for, the SDL renderer draws into the window's
// own picture instead, and says so: told from the device files when there is no GPU device (then
// even --renderer sdl skips SDL's GL back end), else from the GL driver's name.
TEST_F(DesktopHostTest, TheWindowDrawsWithGlWhereTheDriverHasItAndWithSdlOtherwise)
{
    struct Case {
        std::vector<std::string> args;
        bool gl; // expected where the driver offers GL and there is a GPU
    };
    const Case cases[] = {
        {{"--frames", "2", "--size", "40x60"}, true},
        {{"--frames", "2", "--size", "40x60", "--renderer", "gl"}, true},
        {{"--frames", "2", "--size", "40x60", "--renderer", "sdl"}, false},
    };
    TempDir withGpu, withoutGpu;
    std::filesystem::create_directories(withGpu.path() + "/dri");
    std::ofstream(withGpu.path() + "/dri/renderD128") << "";
    for (const bool gpu : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.args.back() + (gpu ? " with a GPU" : " without a GPU"));
            Director::getInstance()->reset(); // the last run ended the director
            DesktopHost host(argsOf(c.args));
            host.setDeviceRoot(gpu ? withGpu.path() : withoutGpu.path());
            LogCapture logs;
            if (!host.start())
                GTEST_SKIP() << "no window can be opened here";
            const char* driver = SDL_GetCurrentVideoDriver();
            const bool driverHasGl = driver && std::string(driver) != "dummy";
            ASSERT_TRUE(host.renderer());
            const bool chosen = c.args.size() > 4;
            const bool glByName = chosen && c.gl;
            EXPECT_EQ(logs.contains("No GPU device here"), !gpu && !glByName);
            const bool softwareGl = !chosen && logs.contains("The GL driver draws in software");
            if ((!gpu && !glByName) || softwareGl) {
                auto* sdl = dynamic_cast<SdlRenderer*>(host.renderer());
                ASSERT_TRUE(sdl) << driver;
                EXPECT_TRUE(sdl->drawsIntoWindowSurface());
                RecordingApp app;
                EXPECT_EQ(host.run(app), 0);
                EXPECT_EQ(host.framesRun(), 2);
                continue;
            }
#if defined(ZR_HAVE_GL_RENDERER)
            EXPECT_EQ(dynamic_cast<GlRenderer*>(host.renderer()) != nullptr, c.gl && driverHasGl) << driver;
#endif
            EXPECT_EQ(dynamic_cast<SdlRenderer*>(host.renderer()) != nullptr, !(c.gl && driverHasGl)) << driver;
            RecordingApp app;
            EXPECT_EQ(host.run(app), 0);
            EXPECT_EQ(host.framesRun(), 2);
        }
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

// Used by the window test script: the window's screenshot (ZR_SCREENSHOT: the default renderer's, or
// GL's) matches the SDL renderer's (ZR_SCREENSHOT_SDL) of the same frame. GL and SDL's software
// scaler sample a fraction of a pixel apart, so edges may sit a pixel off.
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
    EXPECT_LE(differingPixelsBeyondNeighbours(a, b, 24), a.width() * a.height() / 200);
}

// Used by the window test script: the PNG in ZR_SCREENSHOT, a window wider than 2:3, has bare bars
// at both sides of the design and the design drawn between them.
TEST(Screenshot, ShowsBarsBesideTheDesign)
{
    const char* path = std::getenv("ZR_SCREENSHOT");
    if (!path)
        GTEST_SKIP() << "ZR_SCREENSHOT names no screenshot to check.";
    Image shot;
    ASSERT_TRUE(shot.loadFile(path));
    const int design = shot.height() * 2 / 3; // the design's width in pixels
    const int bar = (shot.width() - design) / 2;
    ASSERT_GT(bar, 4) << "the window is not wider than the design";
    int drawnInBars = 0, drawnInDesign = 0;
    for (int y = 0; y < shot.height(); y += 3) {
        for (int x : {0, bar - 2, shot.width() - bar + 1, shot.width() - 1}) {
            const Color4B p = shot.pixel(x, y);
            drawnInBars += (p.r | p.g | p.b) != 0;
        }
        const Color4B p = shot.pixel(shot.width() / 2, y);
        drawnInDesign += (p.r | p.g | p.b) != 0;
    }
    EXPECT_EQ(drawnInBars, 0) << "nothing is drawn into the bars";
    EXPECT_GT(drawnInDesign, shot.height() / 6) << "the design is drawn between them";
}

// ---- the window transform --------------------------------------------------------------------

namespace {

struct WindowCase {
    const char* name;
    int width, height;
    float bar;   // pixels each side
    float scale; // pixels per design unit
};

void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesktopWindowTransform : public DesktopHostTestBase, public ::testing::WithParamInterface<WindowCase> {};

// The design point a player hits by clicking pixel (x, y), worked out from the case's own numbers.
Vec2 expectedDesign(const WindowCase& c, float x, float y)
{
    const float visibleHeight = c.height / c.scale;
    const float bottom = (960.f - visibleHeight) * 0.5f; // below 0 on tall windows
    return {(x - c.bar) / c.scale, (c.height - y) / c.scale + (c.bar > 0.f ? 0.f : bottom)};
}

} // namespace

TEST_P(DesktopWindowTransform, ClicksLandOnTheDesignPointUnderThePointer)
{
    const WindowCase& c = GetParam();
    DesktopHost host(
        argsOf({"--headless", "--no-render", "--size", std::to_string(c.width) + "x" + std::to_string(c.height)}));
    ASSERT_TRUE(host.start());
    Director* d = Director::getInstance();
    // The game asks for fixed width, as it does at start-up; the host's policy wins.
    d->setDesignResolutionSize(640.f, 960.f, ResolutionPolicy::FixedWidth);
    EXPECT_NEAR(d->getBarWidth(), c.bar, 1e-3);
    EXPECT_NEAR(d->getVisibleSize().height, std::max(960.f, c.height / c.scale), 1e-2)
        << "the whole design height is visible";
    RecordingApp app;
    TouchLog touches;
    d->getTouchDispatcher()->addTargetedDelegate(&touches, 0, true);
    // The design's corners (just inside), its centre, and a point in the left bar.
    const std::pair<int, int> pixels[] = {
        {static_cast<int>(c.bar) + 1, 1}, {c.width / 2, c.height / 2}, {static_cast<int>(c.bar * 0.5f), c.height / 3}};
    for (const auto& [x, y] : pixels) {
        host.handleEvent(mouse(SDL_MOUSEBUTTONDOWN, x, y), app);
        host.handleEvent(mouse(SDL_MOUSEBUTTONUP, x, y), app);
    }
    ASSERT_EQ(touches.events.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        const Vec2 want = expectedDesign(c, static_cast<float>(pixels[i].first), static_cast<float>(pixels[i].second));
        EXPECT_NEAR(touches.events[2 * i].second.x, want.x, 0.01f) << "point " << i;
        EXPECT_NEAR(touches.events[2 * i].second.y, want.y, 0.01f) << "point " << i;
    }
    // The window's centre is the design's centre at every size.
    EXPECT_NEAR(touches.events[2].second.x, 320.f, 1.f);
    EXPECT_NEAR(touches.events[2].second.y, 480.f, 1.f);
    d->getTouchDispatcher()->removeDelegate(&touches);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopWindowTransform,
                         ::testing::Values(WindowCase{"design_480x720", 480, 720, 0.f, 0.75f},
                                           WindowCase{"tall_360x800_keeps_fixed_width", 360, 800, 0.f, 0.5625f},
                                           WindowCase{"wide_900x600_bars", 900, 600, 250.f, 0.625f},
                                           WindowCase{"wide_800x500_bars", 800, 500, 233.33333f, 0.5208333f},
                                           WindowCase{"nearly_square_1280x1005_bars", 1280, 1005, 305.f, 1.046875f}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST_F(DesktopHostTest, AResizedWindowMapsClicksThroughItsNewShape)
{
    // A real window: on the dummy video driver when there is no display.
    DesktopHost host(argsOf({"--size", "480x720", "--data-dir", dir.file("data")}));
    if (!host.start())
        GTEST_SKIP() << "SDL cannot open a window here (not even on the dummy video driver).";
    Director* d = Director::getInstance();
    RecordingApp app;
    TouchLog touches;
    d->getTouchDispatcher()->addTargetedDelegate(&touches, 0, true);
    struct Step {
        int w, h;
        Vec2 centre; // where the window's centre lands
    } steps[] = {{900, 600, {320.f, 480.f}}, {360, 800, {320.f, 480.f}}, {1280, 1005, {320.f, 480.f}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        SDL_SetWindowSize(host.window(), s.w, s.h);
        int w = 0, h = 0;
        SDL_GetWindowSize(host.window(), &w, &h);
        if (w != s.w || h != s.h)
            GTEST_SKIP() << "The video driver keeps the window at " << w << "x" << h << ".";
        host.handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), app);
        EXPECT_EQ(d->getFrameSize(), Size(static_cast<float>(w), static_cast<float>(h)));
        touches.events.clear();
        // The top-left corner of the design rectangle, one pixel in.
        const Vec2 corner = d->convertDesignToFrame({0.f, 960.f});
        host.handleEvent(
            mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(corner.x) + 1, std::max(0, static_cast<int>(corner.y)) + 1),
            app);
        host.handleEvent(mouse(SDL_MOUSEBUTTONUP, s.w / 2, s.h / 2), app);
        ASSERT_EQ(touches.events.size(), 2u);
        EXPECT_NEAR(touches.events[0].second.x, 0.f, 3.f);
        EXPECT_GE(touches.events[0].second.y, 955.f) << "the design's top is on screen";
        EXPECT_NEAR(touches.events[1].second.x, s.centre.x, 2.f);
        EXPECT_NEAR(touches.events[1].second.y, s.centre.y, 2.f);
    }
    d->getTouchDispatcher()->removeDelegate(&touches);
}

// ---- focus, fullscreen, the back key -------------------------------------------------------------

TEST_F(DesktopHostTest, LosingTheFocusTellsTheAppAndReleasesHeldKeys)
{
    DesktopHost host(argsOf({"--headless", "--no-render"}));
    ASSERT_TRUE(host.start());
    RecordingApp app;
    host.handleEvent(key(SDLK_LEFT), app);
    EXPECT_FLOAT_EQ(host.input().axis(), -1.f);
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), app);
    EXPECT_EQ(app.focusLost, 1);
    EXPECT_FLOAT_EQ(host.input().axis(), 0.f) << "the key's release goes to another window";
    EXPECT_EQ(app.background, 0) << "losing the focus is not going to the background";
}

TEST_F(DesktopHostTest, F11AndAltEnterToggleFullscreenAndTheChoiceIsKept)
{
    const std::string data = dir.file("data");
    {
        DesktopHost host(argsOf({"--headless", "--no-render", "--data-dir", data}));
        ASSERT_TRUE(host.start());
        EXPECT_FALSE(host.fullscreen());
        RecordingApp app;
        host.handleEvent(key(SDLK_F11), app);
        EXPECT_TRUE(host.fullscreen());
        host.handleEvent(key(SDLK_RETURN, false, SDL_KEYDOWN, KMOD_LALT), app);
        EXPECT_FALSE(host.fullscreen());
        host.handleEvent(key(SDLK_RETURN), app);    // Enter alone is no toggle
        host.handleEvent(key(SDLK_F11, true), app); // nor a held key's repeat
        EXPECT_FALSE(host.fullscreen());
        host.handleEvent(key(SDLK_KP_ENTER, false, SDL_KEYDOWN, KMOD_RALT), app);
        EXPECT_TRUE(host.fullscreen());
    }
    EXPECT_NE(slurp(data + "/desktop.json").find("\"fullscreen\": true"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data + "/config.json")) << "the game's own settings are not touched";
    DesktopHost again(argsOf({"--headless", "--no-render", "--data-dir", data}));
    ASSERT_TRUE(again.start());
    EXPECT_TRUE(again.fullscreen());
}

TEST_F(DesktopHostTest, AFullscreenChoiceOpensTheWindowFullscreen)
{
    const std::string data = dir.file("data");
    dir.write("data/desktop.json", "{\"fullscreen\": true}\n");
    DesktopHost host(argsOf({"--size", "480x720", "--data-dir", data}));
    if (!host.start())
        GTEST_SKIP() << "SDL cannot open a window here (not even on the dummy video driver).";
    EXPECT_TRUE(SDL_GetWindowFlags(host.window()) & SDL_WINDOW_FULLSCREEN);
    RecordingApp app;
    host.handleEvent(key(SDLK_F11), app);
    EXPECT_FALSE(SDL_GetWindowFlags(host.window()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_FALSE(host.fullscreen());
}

TEST_F(DesktopHostTest, TheBackKeyReachesTheGameOnlyWhenTheAppDoesNotTakeIt)
{
    DesktopHost host(argsOf({"--headless", "--no-render"}));
    ASSERT_TRUE(host.start());
    RecordingApp app;
    KeyLog keys;
    Director::getInstance()->getKeypadDispatcher()->addDelegate(&keys);
    app.takesBackKey = true;
    host.handleEvent(key(SDLK_ESCAPE), app);
    host.handleEvent(controllerButton(7, SDL_CONTROLLER_BUTTON_B), app);
    EXPECT_EQ(keys.back, 0);
    app.takesBackKey = false;
    host.handleEvent(key(SDLK_ESCAPE), app);
    host.handleEvent(controllerButton(7, SDL_CONTROLLER_BUTTON_B), app);
    EXPECT_EQ(keys.back, 2);
    EXPECT_EQ(app.backKeysTaken, 4);
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(&keys);
}

TEST_F(DesktopHostTest, HeldSteeringReachesTheAppBeforeEveryFrame)
{
    struct SteeringApp : RecordingApp {
        DesktopHost* host = nullptr;
        int frame = 0;
        bool applicationDidFinishLaunching() override
        {
            RecordingApp::applicationDidFinishLaunching();
            // Hold Right from the start; the host asks for the steering before each frame.
            host->handleEvent(keyEvent(SDLK_RIGHT), *this);
            return true;
        }
    } app;
    DesktopHost host(argsOf({"--headless", "--no-render", "--frames", "3"}));
    app.host = &host;
    ASSERT_TRUE(host.start());
    ASSERT_EQ(host.run(app), 0);
    EXPECT_EQ(app.steering, (std::vector<float>{1.f, 1.f, 1.f}));
}
