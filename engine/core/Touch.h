#pragma once
// One finger on the screen, in design units.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace zen {

/// A touch from its start to its end. Locations are design points (y up).
class Touch : public Ref {
public:
    /// A new touch with `id` at `location` (start, previous and current all equal). Autoreleased.
    static Touch* create(int id, const Vec2& location);
    /// What create does before autoreleasing.
    bool init(int id, const Vec2& location);

    /// The host's id for this finger.
    int getId() const { return id_; }
    /// Where the finger is now.
    const Vec2& getLocation() const { return location_; }
    /// Where the finger was at the previous event.
    const Vec2& getPreviousLocation() const { return previous_; }
    /// Where the touch began.
    const Vec2& getStartLocation() const { return start_; }
    /// Movement since the previous event (location − previous location).
    Vec2 getDelta() const { return location_ - previous_; }
    /// Moves the touch to `location` (the old one becomes the previous location).
    void moveTo(const Vec2& location);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

} // namespace zen
