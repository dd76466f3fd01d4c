#pragma once
// Watches what reaches the engine's touch and key dispatchers, for the host's diagnostics.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/KeypadDelegate.h"
#include "engine/core/TouchDelegate.h"

/// A touch and key delegate that claims every touch without swallowing it, so the game's own
/// delegates still receive everything. Registered only on request (diagnostics); main thread only.
class InputProbe : public zen::Ref, public zen::TouchDelegate, public zen::KeypadDelegate {
public:
    ~InputProbe() override;

    /// Registers with the director's dispatchers at the most urgent touch priority (once).
    void start();
    /// Unregisters from both dispatchers.
    void stop();
    /// True while registered.
    bool isWatching() const { return m_bWatching; }
    /// What arrived, one line per event ("began 7 320.0 480.0", "back", "menu"), oldest first.
    std::string events() const;
    /// Forgets the recorded events.
    void clear() { m_vEvents.clear(); }

    bool onTouchBegan(zen::Touch* touch) override;
    void onTouchMoved(zen::Touch* touch) override;
    void onTouchEnded(zen::Touch* touch) override;
    void onTouchCancelled(zen::Touch* touch) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;

private:
    void record(const char* phase, const zen::Touch* touch);

    std::vector<std::string> m_vEvents; ///< recorded events, oldest first
    bool m_bWatching = false;           ///< registered with the dispatchers
};
