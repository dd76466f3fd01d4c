#pragma once
// Fades a node in to full opacity.

#include "engine/actions/FadeTo.h"

namespace zen {

/// Changes the target's opacity from its value at the start to 255 over `duration` seconds.
class FadeIn : public FadeTo {
public:
    /// Autoreleased; null on failure.
    static FadeIn* create(float duration);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration);
    FadeIn* clone() const override;
};

} // namespace zen
