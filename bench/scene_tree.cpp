// Frame cost of the scene graph: a 2,000-node tree visited into a counting renderer while 1,000
// actions and 100 interval callbacks run. Reports time per frame and heap allocations per
// steady-state frame (which must be 0: nothing is created or destroyed in these frames).
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

// ---- heap allocation counter -------------------------------------------------------------------

namespace {
std::size_t g_allocations = 0;
} // namespace

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The deletes stay out of line: inlined next to the replaced operator new, GCC takes their free() for a
// mismatched deallocation and warns.
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace zen;

/// Draws nothing; counts what it is asked to draw.
class CountingRenderer : public Renderer {
public:
    void beginFrame() override { ++frames; }
    void endFrame() override {}
    void drawQuad(const TextureView&, const Quad&, const BlendFunc&) override { ++draws; }
    void drawSolidQuad(const Vec2&, const Vec2&, const Vec2&, const Vec2&, const Color4B&, const BlendFunc&) override
    {
        ++draws;
    }
    void drawTriangleFan(const TextureView&, const Vertex*, int, const BlendFunc&) override { ++draws; }
    void pushClipRect(const Rect&) override {}
    void popClipRect() override {}
    std::size_t frames = 0, draws = 0;
};

/// A node with an interval callback that does a little work.
class Ticker : public Node {
public:
    static Ticker* create()
    {
        auto* t = new Ticker();
        t->init();
        t->autorelease();
        return t;
    }
    void tick(float dt) { phase += dt; }
    float phase = 0.f;
};

void buildScene(Scene* scene)
{
    // 40 branches of 49 leaves: 2,000 nodes under the scene, in mixed z orders. The first 100
    // leaves tick every 0.1 s; of the rest every other one is a colour layer (one solid quad
    // each); the first 1,000 leaves run an action each.
    int leafIndex = 0;
    for (int b = 0; b < 40; ++b) {
        Node* branch = Node::create();
        branch->setPosition(static_cast<float>(b * 16), 0.f);
        scene->addChild(branch, b % 3 - 1);
        for (int l = 0; l < 49; ++l, ++leafIndex) {
            Node* leaf;
            if (leafIndex < 100) {
                Ticker* t = Ticker::create();
                leaf = t;
            } else if (leafIndex % 2 == 0) {
                leaf = LayerColor::create(Color4B{255, 128, 0, 200}, 10.f, 10.f);
            } else {
                leaf = Node::create();
            }
            leaf->setPosition(0.f, static_cast<float>(l * 19));
            branch->addChild(leaf, l % 5 - 2);
            if (leafIndex < 100)
                static_cast<Ticker*>(leaf)->schedule(&Ticker::tick, 0.1f);
            if (leafIndex < 1000) {
                ActionInterval* there = MoveBy::create(0.5f, {3.f, 0.f});
                ActionInterval* back = MoveBy::create(0.5f, {-3.f, 0.f});
                if (leafIndex % 4 == 0)
                    leaf->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
                else
                    leaf->runAction(RepeatForever::create(Sequence::create(there, back)));
            }
        }
    }
}

void BM_SceneTreeFrame(benchmark::State& state)
{
    Director* director = Director::getInstance();
    director->reset();
    CountingRenderer renderer;
    director->setRenderer(&renderer);
    RefPtr<Scene> scene = Scene::create();
    buildScene(scene.get());
    director->runWithScene(scene.get());
    // Warm up: the scene enters, vectors reach their working sizes, the pool empties.
    for (int i = 0; i < 120; ++i)
        director->stepFrame(1.f / 60.f);

    const std::size_t drawsBefore = renderer.draws, framesBefore = renderer.frames;
    std::size_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const std::size_t before = g_allocations;
        director->stepFrame(1.f / 60.f);
        allocations += g_allocations - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                            static_cast<double>(frames ? frames : 1));
    state.counters["draws_per_frame"] = benchmark::Counter(static_cast<double>(renderer.draws - drawsBefore) /
                                                           static_cast<double>(renderer.frames - framesBefore));
    state.counters["actions"] = benchmark::Counter(1000);
    state.counters["nodes"] = benchmark::Counter(2000);

    director->reset();
    scene = nullptr;
    AutoreleasePool::instance().drain();
}
BENCHMARK(BM_SceneTreeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
