// The run's simulation in a heavy scene, without drawing: a boss fight with its bullets, a full
// wave, a missile volley, two pets firing, 60 articles in the air, the magnet on. One iteration
// is one frame: the scene's upkeep, then the director's frame (the game layer's step — physics
// world, object manager, backdrop, effect layers, HUD — and the scheduled callbacks and actions).
// Reports the time per frame and the C++ heap allocations per frame, which must be 0 once every
// pool has reached its size.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "RunBenchScene.h"

namespace {

void BM_RunStep(benchmark::State& state)
{
    RunBenchScene scene;
    if (!scene.start()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    measureRunFrames(state, scene);
    scene.stop();
}
BENCHMARK(BM_RunStep)->Iterations(RunBenchScene::kMeasuredFrames)->Unit(benchmark::kMicrosecond);

} // namespace

// Every C++ allocation of the process passes here, so frames can be checked for allocations.
void* operator new(std::size_t n)
{
    noteRunBenchAlloc();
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

int main(int argc, char** argv)
{
    return runBenchMain(argc, argv);
}
