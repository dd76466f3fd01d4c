/*
 * Maps pixel buffers of kSystemBytes or more from the system and takes smaller ones from the heap;
 * no record of the choice is kept, so the size given on freeing must equal the one allocated.
 */
#include "engine/render/PixelAllocator.h"

#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define ZEN_PIXELS_MAPPED 1
#endif

namespace zen {

template <class T>
void* PixelAllocator<T>::allocatePixelBytes(std::size_t bytes)
{
#ifdef ZEN_PIXELS_MAPPED
    if (bytes >= kSystemBytes) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        return p;
    }
#endif
    return ::operator new(bytes);
}

template <class T>
void PixelAllocator<T>::freePixelBytes(void* p, std::size_t bytes) noexcept
{
    if (!p)
        return;
#ifdef ZEN_PIXELS_MAPPED
    if (bytes >= kSystemBytes) {
        munmap(p, bytes);
        return;
    }
#endif
    ::operator delete(p);
}

// Another T needs its own line here to link.
template struct PixelAllocator<uint8_t>;

} // namespace zen
