#pragma once
// Makes a node visible.

#include "engine/actions/ActionInstant.h"

namespace zen {

/// Makes a node visible.
class Show : public ActionInstant {
public:
    /// Autoreleased.
    static Show* create();
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init() { return true; }
    Show* clone() const override;
    void update(float t) override;
};

} // namespace zen
