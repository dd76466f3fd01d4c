#pragma once
// Makes a node invisible.

#include "engine/actions/ActionInstant.h"

namespace zen {

/// Makes a node invisible.
class Hide : public ActionInstant {
public:
    /// Autoreleased.
    static Hide* create();
    /// What create does before autoreleasing; false (logged) on bad arguments.
    bool init() { return true; }
    Hide* clone() const override;
    void update(float t) override;
};

} // namespace zen
