#pragma once
// The desktop host tests: an application that records what the host tells it, SDL events built
// by hand for the host's handleEvent, and a fixture with a clean director and a temporary folder.

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDelegate.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDelegate.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "hosts/desktop/AppDelegate.h"
#include "hosts/desktop/HostArguments.h"
#include "tests/support/GlobalGuard.h"
#include "tests/support/TempDir.h"

namespace zrtest {

/// An application that records its lifecycle, steering and commands and shows one colour.
struct RecordingApp : zen::AppDelegate {
    int launched = 0, background = 0, foreground = 0, focusLost = 0;
    bool launchResult = true;
    bool takesBackKey = false;              ///< what takeBackKey answers
    int backKeysTaken = 0;                  ///< back presses offered to takeBackKey
    std::vector<float> steering;            ///< every non-zero steer() axis
    std::vector<zen::HostCommand> commands; ///< every command, in order
    bool applicationDidFinishLaunching() override
    {
        ++launched;
        zen::Scene* scene = zen::Scene::create();
        scene->addChild(zen::LayerColor::create(zen::Color4B{0, 200, 0, 255}));
        zen::Director::getInstance()->runWithScene(scene);
        return launchResult;
    }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    void applicationDidLoseFocus() override { ++focusLost; }
    void steer(float axis) override
    {
        if (axis != 0.f)
            steering.push_back(axis);
    }
    void command(zen::HostCommand what) override { commands.push_back(what); }
    bool takeBackKey() override
    {
        ++backKeysTaken;
        return takesBackKey;
    }
};

/// Records touches in design units: 'b'egan, 'm'oved, 'e'nded, 'c'ancelled.
struct TouchLog : zen::TouchDelegate {
    std::vector<std::pair<char, zen::Vec2>> events;
    bool onTouchBegan(zen::Touch* t) override
    {
        events.emplace_back('b', t->getLocation());
        return true;
    }
    void onTouchMoved(zen::Touch* t) override { events.emplace_back('m', t->getLocation()); }
    void onTouchEnded(zen::Touch* t) override { events.emplace_back('e', t->getLocation()); }
    void onTouchCancelled(zen::Touch* t) override { events.emplace_back('c', t->getLocation()); }
};

/// Counts back and menu key presses.
struct KeyLog : zen::KeypadDelegate {
    int back = 0, menu = 0;
    void keyBackClicked() override { ++back; }
    void keyMenuClicked() override { ++menu; }
};

/// A left-button press, release or a motion at window point (x, y).
inline SDL_Event mouseEvent(Uint32 type, int x, int y)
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

/// A key press (or release with `type` SDL_KEYUP) of `sym` with modifiers `mod`.
inline SDL_Event keyEvent(SDL_Keycode sym, bool repeat = false, Uint32 type = SDL_KEYDOWN, Uint16 mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

/// A key release of `sym`.
inline SDL_Event keyUp(SDL_Keycode sym)
{
    return keyEvent(sym, false, SDL_KEYUP);
}

/// A window event (focus, minimise, resize…).
inline SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

/// Controller `which` moved `axis` to `value` (−32768 … 32767).
inline SDL_Event controllerAxis(SDL_JoystickID which, Uint8 axis, Sint16 value)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

/// Controller `which` pressed (or released) `button`.
inline SDL_Event controllerButton(SDL_JoystickID which, Uint8 button, bool down = true)
{
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = which;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

/// A controller plugged in (`type` SDL_CONTROLLERDEVICEADDED, `which` a device index) or pulled
/// out (SDL_CONTROLLERDEVICEREMOVED, `which` its instance id).
inline SDL_Event controllerDevice(Uint32 type, Sint32 which)
{
    SDL_Event e{};
    e.type = type;
    e.cdevice.which = which;
    return e;
}

/// Parses a host command line; a test fails when it does not parse.
inline zen::HostArguments argsOf(const std::vector<std::string>& list)
{
    zen::HostArguments a;
    EXPECT_TRUE(a.parse(list)) << a.error();
    return a;
}

/// A clean director before and after, every global reset, and a temporary folder.
class DesktopHostTestBase : public GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        zen::Director::getInstance()->reset();
    }
    void TearDown() override
    {
        zen::Director::getInstance()->reset();
        zen::AutoreleasePool::instance().drain();
        GuardedTest::TearDown();
    }
    TempDir dir;
};

} // namespace zrtest
