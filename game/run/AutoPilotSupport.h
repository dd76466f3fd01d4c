#pragma once
// Small pieces shared by the QA bots: flag parsing and the after-frame hook.

#include <cstdlib>
#include <string>

#include "engine/base/Ref.h"

namespace autopilot {

/// Reads a whole decimal integer; false (and `out` untouched) for anything else.
inline bool parseLong(const std::string& text, long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0')
        return false;
    out = value;
    return true;
}

/// Runs a bot's after-frame half: the scheduler keeps one update per target, and a bot needs
/// one before the game layer's update and one after it.
template <class Owner>
class AfterFrameHook : public zen::Ref {
public:
    explicit AfterFrameHook(Owner* owner) : m_pOwner(owner) {}
    /// Scheduled every frame after the game layer.
    void tick(float dt)
    {
        if (m_pOwner)
            m_pOwner->afterFrame(dt);
    }
    Owner* m_pOwner;  ///< the owner unschedules this hook before it dies
};

} // namespace autopilot
