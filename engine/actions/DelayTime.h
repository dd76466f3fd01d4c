#pragma once
// Waits.

#include "engine/actions/ActionInterval.h"

namespace zen {

/// Does nothing for `duration` seconds (a pause inside a sequence).
class DelayTime : public ActionInterval {
public:
    /// Autoreleased; null on failure.
    static DelayTime* create(float duration);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration);
    DelayTime* clone() const override;
    void update(float t) override;
};

} // namespace zen
