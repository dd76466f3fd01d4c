#pragma once
// Makes a node blink a number of times.

#include "engine/actions/ActionInterval.h"

namespace zen {

/// Over `duration` seconds the target blinks `times` times: each blink is a hidden half followed
/// by a shown half. When the action ends or is stopped the target gets back the visibility it had
/// at the start.
class Blink : public ActionInterval {
public:
    /// Autoreleased; null on failure (times must be at least 1).
    static Blink* create(float duration, unsigned times);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(float duration, unsigned times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    unsigned times_ = 1;
    bool originalVisible_ = true;
};

} // namespace zen
