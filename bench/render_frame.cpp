// Drawing one frame off-screen at 640 × 960: 300 sprites with mixed blend functions, a TTF label
// and a radial progress bar. Reports the time per frame and the heap allocations per frame once
// nothing changes (C++ allocations through operator new, and SDL's own through its allocator).

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_cppAllocs{0};
std::atomic<long> g_sdlAllocs{0};

SDL_malloc_func g_malloc = nullptr;
SDL_calloc_func g_calloc = nullptr;
SDL_realloc_func g_realloc = nullptr;
SDL_free_func g_free = nullptr;

void* countingMalloc(size_t n)
{
    ++g_sdlAllocs;
    return g_malloc(n);
}
void* countingCalloc(size_t n, size_t s)
{
    ++g_sdlAllocs;
    return g_calloc(n, s);
}
void* countingRealloc(void* p, size_t n)
{
    ++g_sdlAllocs;
    return g_realloc(p, n);
}
void countingFree(void* p)
{
    g_free(p);
}

// Routes SDL's allocations through the counters; must run before SDL allocates anything.
void countSdlAllocations()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
    SDL_SetMemoryFunctions(countingMalloc, countingCalloc, countingRealloc, countingFree);
}

// A small picture with a soft disc, so additive and normal sprites differ.
zen::Image disc(int size, zen::Color4B colour)
{
    zen::Image img(size, size);
    const float r = size / 2.f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy) / r;
            if (d < 1.f)
                img.setPixel(x, y, zen::Color4B{colour.r, colour.g, colour.b, static_cast<uint8_t>(255 * (1 - d))});
        }
    return img;
}

void BM_RenderFrame(benchmark::State& state)
{
    countSdlAllocations();
    auto renderer = zen::SdlRenderer::createOffscreen(640, 960);
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    zen::RefPtr<zen::Node> root = zen::Node::create();
    zen::RefPtr<zen::Texture2D> pictures[3] = {
        zen::Texture2D::createWithImage(disc(48, zen::Color4B{255, 120, 40, 255})),
        zen::Texture2D::createWithImage(disc(32, zen::Color4B{80, 200, 255, 255})),
        zen::Texture2D::createWithImage(disc(64, zen::Color4B{255, 255, 255, 255})),
    };
    for (int i = 0; i < 300; ++i) {
        zen::Sprite* s = zen::Sprite::createWithTexture(pictures[i % 3].get());
        s->setPosition(static_cast<float>((i * 37) % 640), static_cast<float>((i * 71) % 960));
        s->setRotation(static_cast<float>(i * 13 % 360));
        s->setOpacity(static_cast<uint8_t>(128 + i % 128));
        if (i % 4 == 0)
            s->setBlendFunc(zen::BlendFunc::additive());
        root->addChild(s, i % 5);
    }
    zen::LabelTrueType* label = zen::LabelTrueType::create("Score 1234567", "Arial", 32);
    if (label) {
        label->setPosition(320, 900);
        root->addChild(label, 10);
    }
    zen::ProgressTimer* bar = zen::ProgressTimer::create(zen::Sprite::createWithTexture(pictures[2].get()));
    bar->setPercentage(62.5f);
    bar->setPosition(560, 880);
    bar->setScale(1.5f);
    root->addChild(bar, 10);
    zen::AutoreleasePool::instance().drain();

    auto frame = [&] {
        renderer->beginFrame();
        root->visit(*renderer, zen::AffineTransform::identity());
        renderer->endFrame();
    };
    frame(); // first frame: textures are uploaded
    frame();

    long cppBefore = g_cppAllocs.load(), sdlBefore = g_sdlAllocs.load();
    for (auto _ : state)
        frame();
    const double n = static_cast<double>(state.iterations());
    state.counters["cpp_allocs_per_frame"] = static_cast<double>(g_cppAllocs.load() - cppBefore) / n;
    state.counters["sdl_allocs_per_frame"] = static_cast<double>(g_sdlAllocs.load() - sdlBefore) / n;
    state.counters["submissions_per_frame"] = static_cast<double>(renderer->submissionsLastFrame());
    root = nullptr;
    zen::AutoreleasePool::instance().drain();
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

} // namespace

// Every C++ allocation of the process passes here, so frames can be checked for allocations.
void* operator new(std::size_t n)
{
    ++g_cppAllocs;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// The deletes stay out of line: inlined next to the replaced operator new, GCC takes their free() for a
// mismatched deallocation and warns.
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

BENCHMARK_MAIN();
