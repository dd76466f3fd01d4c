#pragma once
// Effects behind the actors: the boss tint over the backdrop and the missile warning lines.

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"

namespace zen {
class Action;
class Sprite;
} // namespace zen

/// The two timers of a missile warning.
struct WarningTime {
    float showDelay = 0;   ///< seconds until the warning shows; negative once shown
    float launchDelay = 0; ///< seconds from showing until the missile launches; negative once launched
};

/// A black full-screen tint (opacity 0 until a boss comes) holding the missile warning lines.
/// A line waits its delay hidden, shows for 2 s pulsing (following the hero when asked), then
/// leaves the screen and launches a missile at its x through the object manager. Lines are
/// reused: a line that is not on screen (has no parent) is free.
class CBackStaticLayer : public zen::LayerColor {
public:
    /// Seconds a warning line shows before its missile launches.
    static constexpr float kLaunchDelay = 2.0f;
    /// Tint opacity while a boss is on screen.
    static constexpr uint8_t kBossTintOpacity = 128;

    /// A line and its timers; the sprite's tag is the follow flag (1 follows the hero).
    struct WarningLine {
        zen::RefPtr<zen::Sprite> line;  ///< the line picture, retained while the layer lives
        zen::RefPtr<zen::Action> pulse; ///< its horizontal pulse, rerun at every use
        WarningTime time;               ///< its timers
    };

    /// Builds the layer. Autoreleased; null on failure.
    static CBackStaticLayer* create();
    /// Black at opacity 0 over the design rectangle.
    bool init() override;

    /// Moves following lines toward the hero and runs every line's timers (dt in seconds).
    void step(float dt);
    /// A warning line at x, following the hero or not, shown after `delay` seconds.
    void warningLine(float x, bool follow, float delay);
    /// A new line entered with the given show and launch delays (seconds); null when the picture is missing.
    zen::Sprite* createWarningLine(float showDelay, float launchDelay);
    /// Takes every line off the screen; their missiles do not come.
    void cleanAllLine();
    /// Boss tint on: fades to opacity 128 in about 1 s.
    void fadeIn();
    /// Boss tint off: fades to opacity 0 in about 1 s.
    void fadeOut();
    /// Freezes the animations of the lines on screen.
    void onPause();
    /// Restarts them.
    void onResume();

    /// Every line made so far, in creation order.
    const std::vector<WarningLine>& getLines() const { return m_vLines; }
    /// Number of lines on screen now.
    int getLinesOnScreen() const;

    /// Use create(); public for the engine's two-phase construction.
    CBackStaticLayer() = default;

private:
    std::vector<WarningLine> m_vLines; ///< the lines, kept in creation order so reuse is reproducible
};
