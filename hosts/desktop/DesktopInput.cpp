/*
 * Folds keyboard and controller events into held state, which axis() sums into one steering value
 * whenever it is asked. Presses of the command keys and buttons are not stored but go straight to
 * the AppDelegate during handleEvent(). Controllers share one map keyed by joystick instance id,
 * and an entry may exist without an open handle. Handles opened on a device-added event are closed
 * on removal or in the destructor.
 */
#include "hosts/desktop/DesktopInput.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "hosts/desktop/AppDelegate.h"

namespace zen {

DesktopInput::~DesktopInput()
{
    for (auto& entry : controllers_)
        if (entry.second.handle)
            SDL_GameControllerClose(entry.second.handle);
}

DesktopInput::Pad& DesktopInput::pad(SDL_JoystickID id)
{
    // operator[] creates an entry with a null handle for an unseen id, so lookups that must not
    // add a pad use find() instead.
    return controllers_[id];
}

int DesktopInput::controllerCount() const
{
    // Entries created by events alone have no handle and are not counted.
    return static_cast<int>(
        std::count_if(controllers_.begin(), controllers_.end(), [](const auto& e) { return e.second.handle; }));
}

float DesktopInput::axis() const
{
    float sum = 0.f;
    // Each key has its own flag, so letting go of D while Right is still down keeps steering.
    sum += (keyRight_ || keyD_) ? 1.f : 0.f;
    sum -= (keyLeft_ || keyA_) ? 1.f : 0.f;
    for (const auto& entry : controllers_) {
        const Pad& p = entry.second;
        sum += p.stick + (p.right ? 1.f : 0.f) - (p.left ? 1.f : 0.f);
    }
    // Opposite inputs cancel and equal ones do not add up past full: Right with a stick at -0.4
    // gives 0.6, Right with a d-pad right gives 2, clamped to 1.
    return std::clamp(sum, -1.f, 1.f);
}

void DesktopInput::releaseAll()
{
    keyLeft_ = keyRight_ = keyA_ = keyD_ = false;
    for (auto& entry : controllers_) {
        // Only the held values are reset; the handles stay open, and a stick reads 0 until its
        // next motion event.
        entry.second.stick = 0.f;
        entry.second.left = entry.second.right = false;
    }
}

bool DesktopInput::handleKey(const SDL_KeyboardEvent& key, bool down, AppDelegate& app)
{
    // Steering keys need both press and release, so they are handled before the filter below; a
    // repeat just sets the same flag again.
    switch (key.keysym.sym) {
    case SDLK_LEFT:
        keyLeft_ = down;
        return true;
    case SDLK_RIGHT:
        keyRight_ = down;
        return true;
    case SDLK_a:
        keyA_ = down;
        return true;
    case SDLK_d:
        keyD_ = down;
        return true;
    default:
        break;
    }
    // Commands fire on the press only; a held key's repeats are not presses.
    if (!down || key.repeat)
        return false;
    // Only first presses get here, so releasing Space returns false although pressing it returned
    // true.
    switch (key.keysym.sym) {
    case SDLK_SPACE:
        app.command(HostCommand::Skill);
        return true;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        app.command(HostCommand::SlowTime);
        return true;
    case SDLK_p:
        app.command(HostCommand::Pause);
        return true;
    default:
        return false;
    }
}

bool DesktopInput::handleEvent(const SDL_Event& e, AppDelegate& app)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return handleKey(e.key, e.type == SDL_KEYDOWN, app);
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is a device index here; the other controller events carry the instance id.
        SDL_GameController* handle = SDL_GameControllerOpen(e.cdevice.which);
        if (!handle) {
            log("Cannot open game controller %d: %s.", e.cdevice.which, SDL_GetError());
            return true;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
        Pad& p = pad(id);
        if (p.handle && p.handle != handle)
            SDL_GameControllerClose(p.handle);
        p.handle = handle;
        // SDL may have no name for the device, and a null must not reach %s.
        const char* name = SDL_GameControllerName(handle);
        log("Game controller connected: %s.", name ? name : "unnamed");
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = controllers_.find(e.cdevice.which);
        if (it != controllers_.end()) {
            if (it->second.handle)
                SDL_GameControllerClose(it->second.handle);
            // Erasing the entry also drops its held stick and d-pad, which would otherwise go on
            // steering.
            controllers_.erase(it);
            log("Game controller disconnected.");
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX)
            return true;
        const int v = e.caxis.value;
        // Measuring from the dead zone's edge makes steering start at 0 without a jump: travel is
        // 24767, so a value of 20384 gives 12384 / 24767, about 0.5.
        const float travel = 32767.f - kStickDeadZone;
        float x = 0.f;
        if (v > kStickDeadZone)
            x = (v - kStickDeadZone) / travel;
        else if (v < -kStickDeadZone)
            x = (v + kStickDeadZone) / travel;
        // The negative side reaches one step further: -32768 gives -24768 / 24767, just past -1,
        // hence the clamp.
        pad(e.caxis.which).stick = std::clamp(x, -1.f, 1.f);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        Pad& p = pad(e.cbutton.which);
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            p.left = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            p.right = down;
            break;
        case SDL_CONTROLLER_BUTTON_A:
            if (down)
                app.command(HostCommand::Skill);
            break;
        case SDL_CONTROLLER_BUTTON_X:
            if (down)
                app.command(HostCommand::SlowTime);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            if (down)
                app.command(HostCommand::Pause);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            // The app gets the first chance at a back press; only when it declines does the keypad
            // dispatcher receive it.
            if (down && !app.takeBackKey())
                Director::getInstance()->getKeypadDispatcher()->keyBackClicked();
            break;
        default:
            break;
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace zen
