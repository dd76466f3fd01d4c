// A full frame of the run in the heavy scene of bench_run_step (a boss fight with its bullets,
// a full wave, a missile volley, two pets firing, 60 articles in the air, the magnet on): the
// simulation and the drawing of the whole game scene into a 640 × 960 off-screen picture.
// Reports the time per frame and the C++ heap allocations per frame (0 once every pool and
// texture is in place).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "RunBenchScene.h"
#include "engine/render/SdlRenderer.h"
#include "game/scene/CHudLayer.h"

namespace {

void BM_RunFrame(benchmark::State& state)
{
    auto renderer = zen::SdlRenderer::createOffscreen(640, 960);
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    RunBenchScene scene;
    if (!scene.start()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    zen::Director::getInstance()->setRenderer(renderer.get());
    // The first frames upload the textures, the milestone prompt's too (a run shows it first
    // after a while, and its first drawing uploads it).
    if (CHudLayer* hud = RunBenchScene::manager()->getGameLayer()->getHudLayer())
        hud->distancePrompt(0);
    scene.frames(600);
    measureRunFrames(state, scene);
    state.counters["submissions_per_frame"] = static_cast<double>(renderer->submissionsLastFrame());
    scene.stop();
}
BENCHMARK(BM_RunFrame)->Iterations(RunBenchScene::kMeasuredFrames)->Unit(benchmark::kMicrosecond);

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
