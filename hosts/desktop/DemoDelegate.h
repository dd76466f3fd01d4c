#pragma once
// The stand-in application until the game's own delegate is plugged in: a coloured layer and a label.

#include "hosts/desktop/AppDelegate.h"

namespace zen {

/// Shows a small demo scene: a dark colour layer with the title in the middle; a touch moves the
/// title, the back key quits. Minimising stops the frames, restoring starts them again.
class DemoDelegate : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace zen
