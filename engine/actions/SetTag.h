#pragma once
// Gives a node a tag.

#include "engine/actions/ActionInstant.h"

namespace zen {

/// Sets the tag of the node running it. It holds nothing but the number, so an action kept for
/// reuse that marks its node this way keeps no one else alive.
class SetTag : public ActionInstant {
public:
    /// Autoreleased.
    static SetTag* create(int tag);
    /// What create does before autoreleasing.
    bool init(int tag);
    SetTag* clone() const override;
    void update(float t) override;
    /// The tag it gives its node (the action's own tag is another matter).
    int getNodeTag() const { return nodeTag_; }

private:
    int nodeTag_ = 0;
};

} // namespace zen
