#pragma once
// A smart pointer that holds one reference of a Ref-derived object.

#include <cstddef>
#include <utility>

namespace zen {

/// Retains what it points at and releases it when reset or destroyed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p)
    {
        if (p_)
            p_->retain();
    }
    RefPtr(const RefPtr& o) : p_(o.p_)
    {
        if (p_)
            p_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : p_(o.get())
    {
        if (p_)
            p_->retain();
    }
    ~RefPtr()
    {
        if (p_)
            p_->release();
    }

    RefPtr& operator=(const RefPtr& o)
    {
        reset(o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept
    {
        if (this != &o) {
            T* old = p_;
            p_ = o.p_;
            o.p_ = nullptr;
            if (old)
                old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p)
    {
        reset(p);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t)
    {
        reset(nullptr);
        return *this;
    }

    /// Points at `p` (retained) and releases the previous object.
    void reset(T* p = nullptr)
    {
        if (p)
            p->retain();
        T* old = p_;
        p_ = p;
        if (old)
            old->release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

} // namespace zen
