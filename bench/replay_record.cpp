// Recording a session: the heavy run scene of bench_run_step with a finger dragging the hero every
// frame (the most input a player gives), without and with a recorder. The two report their time
// and C++ heap allocations per frame (the recorder adds none: its storage is reserved up front);
// the recorded one also the size a three-minute recording of such a session takes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "RunBenchScene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "game/qa/CReplaySession.h"

namespace {

// Drags a finger to and fro, one move a frame, from inside the frame (as a bot's finger is).
class Finger : public zen::Ref {
public:
    void step(float)
    {
        zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
        ++frame_;
        const zen::Vec2 at{320.f + 200.f * std::sin(static_cast<float>(frame_) / 30.f), 140.f};
        if (frame_ == 1)
            touches->touchBegan(9, at);
        else
            touches->touchMoved(9, at);
    }

private:
    long frame_ = 0;
};

// The heavy scene with the finger dragging, recorded or not: the two differ by the recorder alone.
void runDragging(benchmark::State& state, bool record)
{
    RunBenchScene scene;
    if (!scene.start()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    zen::RefPtr<CReplaySession> recorder = record ? CReplaySession::createRecorder("") : nullptr;
    if (recorder)
        recorder->start(nullptr);
    auto* finger = new Finger();
    zen::Scheduler* scheduler = zen::Director::getInstance()->getScheduler();
    scheduler->scheduleUpdate(finger, zen::toSelSchedule(&Finger::step), 0, false);
    // The steady state: the finger is down and every hook is in place.
    scene.frames(10);
    measureRunFrames(state, scene);
    scheduler->unscheduleUpdate(finger);
    finger->release();
    if (recorder) {
        recorder->finish();
        const CReplayFile& file = recorder->getFile();
        // What grows with the session, apart from what every file holds once (header, archive).
        CReplayFile fixed = file;
        fixed.checksums.clear();
        fixed.clockExtra.clear();
        fixed.events.clear();
        const double growing = static_cast<double>(file.encode().size() - fixed.encode().size());
        state.counters["fixed_bytes"] = static_cast<double>(fixed.encode().size());
        state.counters["bytes_per_3_minutes"] = growing / static_cast<double>(file.frameCount()) * 3.0 * 60.0 * 60.0 +
                                                static_cast<double>(fixed.encode().size());
        state.counters["inputs_per_frame"] = static_cast<double>(file.events.size()) /
                                             static_cast<double>(file.frameCount());
    }
    scene.stop();
}

void BM_RunStepDragging(benchmark::State& state)
{
    runDragging(state, false);
}
BENCHMARK(BM_RunStepDragging)->Iterations(RunBenchScene::kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void BM_RunStepDraggingRecorded(benchmark::State& state)
{
    runDragging(state, true);
}
BENCHMARK(BM_RunStepDraggingRecorded)->Iterations(RunBenchScene::kMeasuredFrames)->Unit(benchmark::kMicrosecond);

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
