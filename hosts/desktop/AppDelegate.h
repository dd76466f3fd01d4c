#pragma once
// What the desktop host calls on the application: launch, background, foreground.

namespace zen {

class HostArguments;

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
};

} // namespace zen
