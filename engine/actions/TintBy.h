#pragma once
// Shifts a node's colour by a difference over a duration.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace zen {

/// Adds (dr, dg, db) to the target's colour at the start over `duration` seconds; each channel
/// stays within 0–255.
class TintBy : public ActionInterval {
public:
    /// Autoreleased; null on failure.
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B start_;
};

} // namespace zen
