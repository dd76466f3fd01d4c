#pragma once
// An eased action: springs past the end and swings around it until it settles (elasticOut curve).

#include "engine/actions/ActionEase.h"

namespace zen {

/// Runs the inner action along the easing::elasticOut curve: it reaches the end early, overshoots
/// and swings around it with a shrinking amplitude, ending exactly on it.
class EaseElasticOut : public ActionEase {
public:
    /// Swing length of the default curve, in progress units (0..1).
    static constexpr float kDefaultPeriod = 0.3f;

    /// Autoreleased; null (logged) without an action.
    static EaseElasticOut* create(ActionInterval* action, float period = kDefaultPeriod);
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init(ActionInterval* action, float period);
    EaseElasticOut* clone() const override;
    float ease(float t) const override;
    /// Swing length in progress units.
    float getPeriod() const { return period_; }

private:
    float period_ = kDefaultPeriod;
};

} // namespace zen
