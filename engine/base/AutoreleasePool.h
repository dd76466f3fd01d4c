#pragma once
// The pool that takes autoreleased references and drops them once per frame.

#include <vector>

namespace zen {

class Ref;

/// Holds one pending release per autorelease call until `drain`.
class AutoreleasePool {
public:
    /// The process-wide pool; the Director drains it after every frame.
    static AutoreleasePool& instance();

    /// Queues one release of `obj`.
    void addObject(Ref* obj);
    /// Releases every queued object (objects autoreleased while draining wait for the next drain).
    void drain();
    /// True when `obj` has a pending release.
    bool contains(const Ref* obj) const;
    /// Number of pending releases.
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

} // namespace zen
