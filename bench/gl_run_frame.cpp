// Drawing the heavy run scene of bench_run_step (a boss fight with its bullets, a full wave, a
// missile volley, two pets firing, 60 articles in the air, the magnet on) at 640 × 960, by the
// GL renderer on Mesa's software rasteriser (an EGL pbuffer) beside the off-screen SDL renderer.
// Only the drawing is timed: the run is stepped between the measured draws with the clock
// paused. Reports the time per drawn frame, draw calls (GL) or geometry submissions (SDL) per
// frame and the C++ heap allocations per drawn frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "RunBenchScene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"

#if defined(ZR_HAVE_GL_RENDERER) && defined(ZR_HAVE_EGL_TEST_CONTEXT)
#include "engine/render/GlRenderer.h"
#include "tests/support/EglTestContext.h"

#include <GLES2/gl2.h>
#endif

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;

// Steps the run without drawing (clock paused), then times one draw of the running scene.
// `finish` waits for the drawing to be done where the backend queues it.
template <class R, class Finish>
void measureDraws(benchmark::State& state, RunBenchScene& scene, R& renderer, Finish finish)
{
    zen::Director* director = zen::Director::getInstance();
    long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        director->setRenderer(nullptr);
        scene.frame();
        director->setRenderer(&renderer);
        zen::Scene* running = director->getRunningScene();
        const long before = g_runBenchAllocs.load();
        state.ResumeTiming();
        renderer.beginFrame();
        if (running)
            running->visit(renderer, zen::AffineTransform::identity());
        renderer.endFrame();
        finish();
        allocs += g_runBenchAllocs.load() - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) /
                                         static_cast<double>(
                                             std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Starts the heavy scene and draws it a while with `renderer`, so every texture is in place.
template <class R>
bool warmUp(benchmark::State& state, RunBenchScene& scene, R& renderer)
{
    if (!scene.start()) {
        state.SkipWithError(scene.error.c_str());
        return false;
    }
    zen::Director::getInstance()->setRenderer(&renderer);
    scene.frames(120);
    return true;
}

void BM_DrawHeavyRunScene_Offscreen(benchmark::State& state)
{
    auto renderer = zen::SdlRenderer::createOffscreen(kWidth, kHeight);
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    RunBenchScene scene;
    if (!warmUp(state, scene, *renderer))
        return;
    measureDraws(state, scene, *renderer, [] {});
    state.counters["draw_calls_per_frame"] = static_cast<double>(renderer->submissionsLastFrame());
    scene.stop();
}
BENCHMARK(BM_DrawHeavyRunScene_Offscreen)->Iterations(600)->Unit(benchmark::kMillisecond);

#if defined(ZR_HAVE_GL_RENDERER) && defined(ZR_HAVE_EGL_TEST_CONTEXT)
void BM_DrawHeavyRunScene_Gl(benchmark::State& state)
{
    zrtest::EglTestContext context(kWidth, kHeight);
    if (!context.ok()) {
        state.SkipWithError(("no EGL context: " + context.error()).c_str());
        return;
    }
    {
        zen::GlRenderer renderer;
        renderer.setFrameSize(kWidth, kHeight);
        RunBenchScene scene;
        if (!warmUp(state, scene, renderer))
            return;
        // glFinish: the time includes rasterising, not only queueing the draw calls.
        measureDraws(state, scene, renderer, [] { glFinish(); });
        state.counters["draw_calls_per_frame"] = static_cast<double>(renderer.drawCallsLastFrame());
        scene.stop();
    }
}
BENCHMARK(BM_DrawHeavyRunScene_Gl)->Iterations(600)->Unit(benchmark::kMillisecond);
#endif

} // namespace

// Every C++ allocation of the process passes here, so frames can be checked for allocations.
void* operator new(std::size_t n)
{
    ++g_runBenchAllocs;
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
