#pragma once
// Changes a node's colour to a value over a duration.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace zen {

/// Changes the target's colour from its value at the start to `color` over `duration` seconds.
class TintTo : public ActionInterval {
public:
    /// Autoreleased; null on failure.
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B end_;
    Color3B start_;
};

} // namespace zen
