#pragma once
// Keys and game controllers beside the mouse: a steering axis and the run's commands.

#include <SDL.h>

#include <map>

namespace zen {

class AppDelegate;

/// Turns keys and SDL game controllers into what a finger does in a run: Left/Right or A/D and the
/// left stick or the d-pad steer (`axis()`); Space or controller A fires the skill, Shift or
/// controller X slows time, P or Start pauses, controller B is the back key. Controllers plugged in
/// at any time are opened; unplugged ones are closed and stop steering.
class DesktopInput {
public:
    /// Stick travel (of 32767) that counts as rest.
    static constexpr int kStickDeadZone = 8000;

    DesktopInput() = default;
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    /// Applies one event: held keys and sticks change the axis, presses reach `app` as commands
    /// (controller B as the back key). True when the event was one of these.
    bool handleEvent(const SDL_Event& event, AppDelegate& app);
    /// The steering of everything held, −1 (full left) to 1 (full right).
    float axis() const;
    /// Forgets every held key, stick and pad (the window lost the focus: their releases go elsewhere).
    void releaseAll();
    /// Game controllers open now.
    int controllerCount() const;

private:
    /// What one controller holds.
    struct Pad {
        SDL_GameController* handle = nullptr; ///< null for a controller known only by its events
        float stick = 0.f;                    ///< left stick x beyond the dead zone, −1 … 1
        bool left = false, right = false;     ///< d-pad
    };
    Pad& pad(SDL_JoystickID id);
    bool handleKey(const SDL_KeyboardEvent& key, bool down, AppDelegate& app);

    bool keyLeft_ = false, keyRight_ = false;   ///< arrow keys
    bool keyA_ = false, keyD_ = false;          ///< A and D
    std::map<SDL_JoystickID, Pad> controllers_; ///< by joystick instance id
};

} // namespace zen
