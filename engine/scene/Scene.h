#pragma once
// The root of a screen's node tree.

#include "engine/scene/Node.h"

namespace zen {

/// The root node that the director runs. Covers the design rectangle (content size = win size)
/// with its origin at (0, 0); the anchor point plays no part in its placement.
class Scene : public Node {
public:
    /// A new empty scene. Autoreleased; null on failure.
    static Scene* create();
    bool init() override;

    /// True for scenes that animate the change from one scene to another.
    virtual bool isTransition() const { return false; }

protected:
    Scene();
};

} // namespace zen
