#pragma once
// Changes a node's opacity to a value over a duration.

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace zen {

/// Changes the target's opacity from its value at the start to `opacity` (0–255) over `duration`
/// seconds.
class FadeTo : public ActionInterval {
public:
    /// Autoreleased; null on failure.
    static FadeTo* create(float duration, uint8_t opacity);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

} // namespace zen
