#pragma once
// Intrusive reference counting shared by every engine and game object.

namespace zen {

class Node;

/// Base of every reference-counted object. A new object starts with one reference,
/// owned by whoever called `new`; `autorelease` hands that reference to the frame's pool.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one reference.
    void retain();
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Queues one release for the end of the current frame (pool drain); returns this.
    Ref* autorelease();
    /// Number of references held right now.
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

/// Member-function callbacks are (target, member) pairs; members are stored as
/// pointers to members of Ref so that "unschedule X" can compare them exactly.
using SelSchedule = void (Ref::*)(float);  ///< scheduled callback, argument: seconds since last call
using SelCallFunc = void (Ref::*)();       ///< call-back with no argument
using SelCallFuncN = void (Ref::*)(Node*); ///< call-back with the acting node
using SelCallFuncO = void (Ref::*)(Ref*);  ///< call-back with an object (menu sender, notification object)

/// Converts a member of a class derived from Ref to the stored form.
template <class T>
SelSchedule toSelSchedule(void (T::*m)(float))
{
    return static_cast<SelSchedule>(m);
}
template <class T>
SelCallFunc toSelCallFunc(void (T::*m)())
{
    return static_cast<SelCallFunc>(m);
}
template <class T>
SelCallFuncN toSelCallFuncN(void (T::*m)(Node*))
{
    return static_cast<SelCallFuncN>(m);
}
template <class T>
SelCallFuncO toSelCallFuncO(void (T::*m)(Ref*))
{
    return static_cast<SelCallFuncO>(m);
}

/// The static `create` pattern: construct, `init(args...)`, autorelease; null when init fails.
template <class T, class... Args>
T* createObject(Args&&... args)
{
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

} // namespace zen
