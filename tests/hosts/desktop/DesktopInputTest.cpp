// Keys and game controllers: the steering axis and the commands they give, from injected SDL events.
#include "hosts/desktop/DesktopInput.h"
#include "tests/support/DesktopHostFixture.h"
#include "tests/support/LogCapture.h"

using namespace zen;
using namespace zrtest;

namespace {

using DesktopInputTest = DesktopHostTestBase;

// Feeds injected SDL events to a DesktopInput and checks its two outputs: the steering axis read
// back with axis(), and the commands passed to the app given to each handleEvent() call. The
// KeyCase table covers the axis: a row's events go in order into one fresh input, so what is held
// adds up before the result is read. The single tests after it cover commands, unmapped keys, the
// back key, and controllers that come, go or fail to open. Until the last test attaches a virtual
// device, controllers are only ids inside the events.
struct KeyCase {
    const char* name;
    std::vector<SDL_Event> events;
    float axis;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it the struct would show up as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesktopInputSteering : public DesktopHostTestBase, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DesktopInputSteering, HeldKeysAndPadsGiveTheAxis)
{
    const KeyCase& c = GetParam();
    DesktopInput input;
    RecordingApp app;
    // What is held builds up over the events, and each one must be claimed with true, even a key's
    // release or an axis that does not steer.
    for (const SDL_Event& e : c.events)
        EXPECT_TRUE(input.handleEvent(e, app));
    // The tolerance is needed for the half-way stick: with travel counted from 8000, a reading of
    // 20384 gives 12384 / 24767 = 0.50002, not exactly 0.5.
    EXPECT_NEAR(input.axis(), c.axis, 1e-4);
    EXPECT_TRUE(app.commands.empty()) << "steering is no command";
}

// The shares of keys and controllers are summed and held to -1..1: a right key, a full stick and a
// second controller's D-pad make 3, read as 1. An arrow and a letter of the same side count once,
// yet either keeps that side held after the other is released. The names become part of the test
// names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopInputSteering,
    ::testing::Values(
        KeyCase{"left_arrow", {keyEvent(SDLK_LEFT)}, -1.f}, KeyCase{"right_arrow", {keyEvent(SDLK_RIGHT)}, 1.f},
        KeyCase{"a_is_left", {keyEvent(SDLK_a)}, -1.f}, KeyCase{"d_is_right", {keyEvent(SDLK_d)}, 1.f},
        KeyCase{"left_and_right_cancel", {keyEvent(SDLK_LEFT), keyEvent(SDLK_RIGHT)}, 0.f},
        KeyCase{"arrow_and_letter_of_one_side_count_once", {keyEvent(SDLK_LEFT), keyEvent(SDLK_a)}, -1.f},
        KeyCase{"released_key_stops", {keyEvent(SDLK_RIGHT), keyUp(SDLK_RIGHT)}, 0.f},
        KeyCase{"one_of_two_held_keys_released", {keyEvent(SDLK_LEFT), keyEvent(SDLK_a), keyUp(SDLK_LEFT)}, -1.f},
        KeyCase{"stick_at_rest_in_the_dead_zone", {controllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 8000)}, 0.f},
        KeyCase{"stick_full_right", {controllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767)}, 1.f},
        KeyCase{"stick_full_left", {controllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, -32768)}, -1.f},
        KeyCase{"stick_half_way_beyond_the_dead_zone", {controllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 20384)}, 0.5f},
        KeyCase{"stick_back_to_centre",
                {controllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 30000), controllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 0)},
                0.f},
        KeyCase{
            "other_axes_do_not_steer",
            {controllerAxis(3, SDL_CONTROLLER_AXIS_LEFTY, 32767), controllerAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, 32767)},
            0.f},
        KeyCase{"dpad_left", {controllerButton(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT)}, -1.f},
        KeyCase{"dpad_right_released",
                {controllerButton(3, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                 controllerButton(3, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false)},
                0.f},
        KeyCase{"keys_and_sticks_add_up_to_full_at_most",
                {keyEvent(SDLK_RIGHT), controllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767),
                 controllerButton(4, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
                1.f},
        KeyCase{
            "two_controllers_steer_against_each_other",
            {controllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767), controllerAxis(4, SDL_CONTROLLER_AXIS_LEFTX, -32768)},
            0.f}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(DesktopInputTest, PressesGiveOneCommandEachAndRepeatsNone)
{
    DesktopInput input;
    RecordingApp app;
    // Eleven events give seven commands: the repeat, the two releases and the Y button add
    // nothing. Both Shift keys are separate presses, so they give SlowTime twice.
    const SDL_Event presses[] = {
        keyEvent(SDLK_SPACE),
        keyEvent(SDLK_SPACE, true), // a held key's repeat
        keyUp(SDLK_SPACE),
        keyEvent(SDLK_LSHIFT),
        keyEvent(SDLK_RSHIFT),
        keyEvent(SDLK_p),
        controllerButton(3, SDL_CONTROLLER_BUTTON_A),
        controllerButton(3, SDL_CONTROLLER_BUTTON_A, false),
        controllerButton(3, SDL_CONTROLLER_BUTTON_X),
        controllerButton(3, SDL_CONTROLLER_BUTTON_START),
        controllerButton(3, SDL_CONTROLLER_BUTTON_Y), // no meaning
    };
    for (const SDL_Event& e : presses)
        input.handleEvent(e, app);
    using C = HostCommand;
    // Comparing the whole list also catches a wrong order or an extra command.
    EXPECT_EQ(app.commands,
              (std::vector<C>{C::Skill, C::SlowTime, C::SlowTime, C::Pause, C::Skill, C::SlowTime, C::Pause}));
}

TEST_F(DesktopInputTest, KeysItDoesNotMapAreLeftToTheHost)
{
    DesktopInput input;
    RecordingApp app;
    // False tells the caller that the event was not used. One input serves all the keys, so a
    // command from any of them would show in the check after the loop.
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_F1, SDLK_F11, SDLK_RETURN, SDLK_q})
        EXPECT_FALSE(input.handleEvent(keyEvent(sym), app)) << SDL_GetKeyName(sym);
    EXPECT_TRUE(app.commands.empty());
}

TEST_F(DesktopInputTest, ControllerBIsTheBackKey)
{
    DesktopInput input;
    RecordingApp app;
    KeyLog keys;
    // B does not become a command for the app; it goes through the director's keypad dispatcher,
    // so the test listens there.
    Director::getInstance()->getKeypadDispatcher()->addDelegate(&keys);
    input.handleEvent(controllerButton(3, SDL_CONTROLLER_BUTTON_B), app);
    input.handleEvent(controllerButton(3, SDL_CONTROLLER_BUTTON_B, false), app);
    // No frame is stepped in between, so the back key has to arrive during handleEvent() itself,
    // and a press with its release counts once.
    EXPECT_EQ(keys.back, 1);
    EXPECT_TRUE(app.commands.empty());
    // The log is a local of this test and must be taken off the dispatcher before it goes out of
    // scope. The checks above are EXPECT, not ASSERT, so a failure still reaches this line.
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(&keys);
}

TEST_F(DesktopInputTest, AnUnpluggedControllerStopsSteeringAndTheOthersGoOn)
{
    DesktopInput input;
    RecordingApp app;
    // The three shares are +1, -1 and +1, which sum to 1 without being cut off, so each removal
    // below shows in the axis.
    input.handleEvent(controllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767), app);
    input.handleEvent(controllerButton(4, SDL_CONTROLLER_BUTTON_DPAD_LEFT), app);
    input.handleEvent(controllerAxis(5, SDL_CONTROLLER_AXIS_LEFTX, 32767), app);
    EXPECT_FLOAT_EQ(input.axis(), 1.f);
    input.handleEvent(controllerDevice(SDL_CONTROLLERDEVICEREMOVED, 5), app);
    EXPECT_FLOAT_EQ(input.axis(), 0.f); // 3 right, 4 left
    input.handleEvent(controllerDevice(SDL_CONTROLLERDEVICEREMOVED, 3), app);
    EXPECT_FLOAT_EQ(input.axis(), -1.f);
    input.handleEvent(controllerDevice(SDL_CONTROLLERDEVICEREMOVED, 42), app); // never seen: nothing
    EXPECT_FLOAT_EQ(input.axis(), -1.f);
}

TEST_F(DesktopInputTest, AControllerThatCannotBeOpenedIsLoggedAndIgnored)
{
    DesktopInput input;
    RecordingApp app;
    LogCapture logs;
    // The event counts as handled although opening fails, and no controller is kept for it.
    EXPECT_TRUE(input.handleEvent(controllerDevice(SDL_CONTROLLERDEVICEADDED, 99), app));
    EXPECT_EQ(input.controllerCount(), 0);
    // Fatal on purpose: the next line reads the first entry, which must exist.
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("Cannot open game controller 99"), std::string::npos);
}

TEST_F(DesktopInputTest, ReleasingEverythingStopsKeysSticksAndPads)
{
    DesktopInput input;
    RecordingApp app;
    // Each of these three alone steers to -1 and the sum stops there, so a single one left
    // uncleared would still read -1. Only clearing all three gives 0.
    input.handleEvent(keyEvent(SDLK_LEFT), app);
    input.handleEvent(controllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, -32768), app);
    input.handleEvent(controllerButton(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT), app);
    input.releaseAll();
    EXPECT_FLOAT_EQ(input.axis(), 0.f);
    // A key pressed again after the focus came back steers again.
    input.handleEvent(keyEvent(SDLK_d), app);
    // A left share that had survived would cancel this key and give 0 or less.
    EXPECT_FLOAT_EQ(input.axis(), 1.f);
}

// A virtual controller, as SDL makes for tests, plugged in and out while the host runs.
TEST_F(DesktopInputTest, AControllerPluggedInWhilePlayingIsOpenedAndClosedAgain)
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        GTEST_SKIP() << "SDL has no game controller support here: " << SDL_GetError();
#if SDL_VERSION_ATLEAST(2, 0, 14)
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    if (device < 0) {
        // The skip below leaves the test at once, so the subsystem started above is given back
        // first.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "SDL cannot attach a virtual controller: " << SDL_GetError();
    }
    {
        // The inner block destroys the input before the virtual device is detached and the
        // subsystem is shut down.
        DesktopInput input;
        RecordingApp app;
        ASSERT_TRUE(input.handleEvent(controllerDevice(SDL_CONTROLLERDEVICEADDED, device), app));
        ASSERT_EQ(input.controllerCount(), 1);
        // SDL's added event carries a device index, but its later events carry the instance id, so
        // the id is looked up while the device is still attached.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        input.handleEvent(controllerAxis(id, SDL_CONTROLLER_AXIS_LEFTX, 32767), app);
        EXPECT_FLOAT_EQ(input.axis(), 1.f);
        input.handleEvent(controllerDevice(SDL_CONTROLLERDEVICEREMOVED, id), app);
        EXPECT_EQ(input.controllerCount(), 0);
        EXPECT_FLOAT_EQ(input.axis(), 0.f);
    }
    SDL_JoystickDetachVirtual(device);
#else
    GTEST_SKIP() << "This SDL has no virtual controllers.";
#endif
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
