#pragma once
// What the desktop host calls on the application: launch, background, foreground.

namespace zen {

class HostArguments;

/// A command from the keyboard or a game controller that a touch screen gives by gestures.
enum class HostCommand {
    Skill,    ///< fire the hero's skill (Space, controller A)
    SlowTime, ///< start slow time (Shift, controller X)
    Pause,    ///< pause a run (P, controller Start)
};

/// The application as the host sees it. The game provides one (until then the demo does);
/// the host builds it in main.cpp.
class AppDelegate {
public:
    virtual ~AppDelegate() = default;
    /// Called once the window (or off-screen target), renderer and folders are ready: set up the
    /// director and run the first scene. Returning false ends the program with exit code 1.
    virtual bool applicationDidFinishLaunching() = 0;
    /// Called when the window is minimised.
    virtual void applicationDidEnterBackground() = 0;
    /// Called when the minimised window comes back.
    virtual void applicationWillEnterForeground() = 0;
    /// Called once when the frame loop has ended, before the scenes go; `framesRanOut` when the
    /// --frames count ended it. Returns the exit code: 0 when the application did what was asked.
    virtual int applicationWillExit(bool framesRanOut)
    {
        (void)framesRanOut;
        return 0;
    }
    /// Called when the window loses the keyboard focus (before a minimise, too). Default: nothing.
    virtual void applicationDidLoseFocus() {}
    /// Called before every frame with the steering of the keys and controllers held, from −1 (full
    /// left) to 1 (full right). Default: nothing.
    virtual void steer(float axis) { (void)axis; }
    /// Called once per press of a command key or button. Default: nothing.
    virtual void command(HostCommand what) { (void)what; }
    /// Called before a back key press reaches the game: true when the application took it itself
    /// (a stand-in for a phone's full-screen player closing). Default: false.
    virtual bool takeBackKey() { return false; }
};

} // namespace zen
