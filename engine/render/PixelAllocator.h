#pragma once
// Where pictures keep their pixels: large buffers straight from the system, so that a picture let
// go gives its memory back at once.

#include <cstddef>
#include <cstdint>

namespace zen {

/// The allocator of picture pixels. Buffers of kSystemBytes or more are mapped from the system and
/// unmapped when freed; smaller ones come from the heap. (The C library's heap keeps freed blocks
/// of a few MiB for later use once it has seen one freed, so let-go pictures would stay resident.)
template <class T>
struct PixelAllocator {
    using value_type = T;
    /// Buffers from this size on are mapped from the system.
    static constexpr std::size_t kSystemBytes = 128 * 1024;

    PixelAllocator() = default;
    template <class U>
    constexpr PixelAllocator(const PixelAllocator<U>&) noexcept
    {
    }
    /// Room for `n` values (throws std::bad_alloc as operator new does).
    T* allocate(std::size_t n) { return static_cast<T*>(allocatePixelBytes(n * sizeof(T))); }
    /// Frees room made by allocate(n).
    void deallocate(T* p, std::size_t n) noexcept { freePixelBytes(p, n * sizeof(T)); }
    /// Values added without a value (resize) are left as they are: a decoder writes every one, and
    /// zeroing a big picture first costs about as much as copying it.
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U>
    constexpr bool operator==(const PixelAllocator<U>&) const noexcept
    {
        return true;
    }

    /// `bytes` bytes of room, mapped from the system when large.
    static void* allocatePixelBytes(std::size_t bytes);
    /// Frees room of `bytes` bytes made by allocatePixelBytes.
    static void freePixelBytes(void* p, std::size_t bytes) noexcept;
};

} // namespace zen
