#pragma once
// The first screen: the logo on white, then the entrance.

#include "game/app/CBaseLayer.h"

namespace zen {
class Node;
}

/// The splash screen (scene tag 0): fades the logo in and out, counts the launch and opens the entrance.
class SplashLayer : public CBaseLayer {
public:
    /// A new splash screen. Autoreleased; null on failure.
    static SplashLayer* create();
    /// White backdrop and the logo sequence (fade in 0.3 s, 2.4 s, fade out 0.3 s).
    bool init() override;

    /// End of the logo sequence: "launch_time" + 1, archive saved, entrance shown (recorded).
    void finishCallback(zen::Node* node);

    /// Use create(); public for the engine's two-phase construction.
    SplashLayer() = default;
};
