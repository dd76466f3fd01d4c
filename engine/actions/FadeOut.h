#pragma once
// Fades a node out to full transparency.

#include "engine/actions/FadeTo.h"

namespace zen {

/// Changes the target's opacity from its value at the start to 0 over `duration` seconds.
class FadeOut : public FadeTo {
public:
    /// Autoreleased; null on failure.
    static FadeOut* create(float duration);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration);
    FadeOut* clone() const override;
};

} // namespace zen
