#pragma once
// The heavy run scene of the run benchmarks: the real game started headless on the game scene,
// a boss fight with its bullets, a full wave, a missile volley, two pets firing, 60 articles in
// the air and the magnet on, kept that way frame after frame.

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/render/ImageDecodeQueue.h"
#include "game/app/CDisplay.h"
#include "game/app/CGameApp.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "game/platform/CRecordingHostServices.h"
#include "game/run/CArticle.h"
#include "game/run/CBoss.h"
#include "game/run/CBossBullet.h"
#include "game/run/CMissile.h"
#include "game/run/CMonster.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CGameLayer.h"

/// Every C++ heap allocation of the process, counted by the benchmark's operator new.
inline std::atomic<long> g_runBenchAllocs{0};
/// True while measured frames run with ZR_BENCH_TRACE_ALLOCS set: each allocation prints its call stack.
inline std::atomic<bool> g_runBenchTrace{false};
/// Set when a benchmark found allocations in frames that must have none; main then fails.
inline std::atomic<bool> g_runBenchFailed{false};

/// Counts one allocation (called by the benchmark's operator new) and, when tracing, prints where it came
/// from on stderr as raw addresses (symbolise them with addr2line -f -C -e BENCHMARK).
inline void noteRunBenchAlloc()
{
    ++g_runBenchAllocs;
    if (!g_runBenchTrace.load(std::memory_order_relaxed))
        return;
    // backtrace() may allocate on its first call; the flag keeps that from recursing.
    g_runBenchTrace = false;
    void* frames[24];
    const int n = ::backtrace(frames, 24);
    static const char kMark[] = "-- allocation\n";
    (void)!::write(2, kMark, sizeof kMark - 1);
    ::backtrace_symbols_fd(frames, n, 2);
    g_runBenchTrace = true;
}

/// The heavy scene and its upkeep.
class RunBenchScene {
public:
    /// Articles kept in the air.
    static constexpr std::size_t kArticlesInAir = 60;
    /// Frames between two waves.
    static constexpr long kWaveEvery = 150;
    /// Frames between two volleys.
    static constexpr long kVolleyEvery = 120;
    /// Frames run before measuring, so that every pool has reached its size.
    static constexpr long kWarmUpFrames = 900;
    /// Frames measured: 20 s of a boss fight whose schedule lasts 50 s.
    static constexpr long kMeasuredFrames = 1200;

    ~RunBenchScene() { stop(); }

    /// Starts the game on a run and builds the scene; false (with `error`) when something is missing.
    bool start()
    {
        std::string dir = (std::filesystem::temp_directory_path() / "zr-bench-XXXXXX").string();
        if (!::mkdtemp(dir.data()))
            return fail("no temporary folder");
        m_dir = dir;
        zen::setLogSink([](const std::string&) {});
        zen::FileUtils& files = zen::FileUtils::instance();
        files.setAssetRoot(ZR_ASSET_DIR);
        if (!files.setWritablePath(m_dir.string()))
            return fail("no writable folder");
        zen::setClockSource(&m_clock);
        zen::AudioEngine::setInstance(&m_audio);
        CPlatformUtil::sharedInstance()->setHostServices(&m_host);
        zen::Director::getInstance()->reset();
        CSceneManager::sharedManager()->restoreDefaults();
        if (!saveArchive())
            return fail("the archive cannot be saved");

        // The scene is built before any renderer is set: as in the desktop host's --no-render, no
        // picture is decoded ahead (a worker decoding during the measured frames would count its
        // allocations as theirs); the cache decodes each picture when it is entered.
        zen::ImageDecodeQueue::instance().setDecodesAhead(false);
        m_app = std::make_unique<CGameApp>();
        m_app->setFirstScene(SCENE_GAME);
        m_app->applicationDidFinishLaunching();
        frames(2);
        if (!CObjectManager::hasSharedManager() || !manager()->getGameLayer() || !manager()->getPlayer())
            return fail("the run did not start (are the assets built?)");
        CPlayer* hero = manager()->getPlayer();
        if (!hero->getLeftPet() || !hero->getRightPet())
            return fail("the pets did not come");
        // A benchmark hero cannot be killed, so the scene lasts.
        CArchiveUtil::GlobalConfig.invincible = true;

        // The fight's first frame makes its bullets and effects: counted apart from the steady frames.
        const long beforeBoss = g_runBenchAllocs.load();
        CBoss* boss = manager()->createBoss();
        if (!boss)
            return fail("no boss");
        frame();
        bossFirstFrameAllocs = g_runBenchAllocs.load() - beforeBoss;
        for (int i = 0; i < 20 * 60 && boss->getBossState() != BOSS_STATE_ATTACK; ++i)
            frame();
        if (boss->getBossState() != BOSS_STATE_ATTACK)
            return fail("the boss never attacked");
        // It must fight for the whole measurement, whatever hits it.
        boss->resetHp(1'000'000'000);
        for (long i = 0; i < kWarmUpFrames; ++i)
            frame();
        return manager()->getBoss() == boss || fail("the boss went away during the warm-up");
    }

    /// One frame: the upkeep of the scene, then the director's frame (run, callbacks, actions,
    /// drawing when a renderer is set), then the frame clock moves on.
    void frame()
    {
        upkeep();
        m_clock.advanceSeconds(1.0 / 60.0);
        zen::Director::getInstance()->stepFrame(1.f / 60.f);
        ++m_nFrame;
    }

    /// Runs `n` frames.
    void frames(long n)
    {
        for (long i = 0; i < n; ++i)
            frame();
    }

    /// Takes everything down.
    void stop()
    {
        if (m_dir.empty())
            return;
        CArchiveUtil::GlobalConfig.invincible = false;
        zen::ImageDecodeQueue::instance().setDecodesAhead(true);
        zen::Director::getInstance()->setRenderer(nullptr);
        zen::Director::getInstance()->reset();
        zen::AutoreleasePool::instance().drain();
        if (CObjectManager::hasSharedManager())
            CObjectManager::purgeObjectManager();
        m_app.reset();
        CSceneManager::sharedManager()->restoreDefaults();
        CPlatformUtil::sharedInstance()->stopBackground();
        CPlatformUtil::sharedInstance()->setHostServices(nullptr);
        zen::AudioEngine::setInstance(nullptr);
        zen::setClockSource(nullptr);
        zen::setLogSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        m_dir.clear();
    }

    static CObjectManager* manager() { return CObjectManager::sharedManager(); }

    /// What is on screen now, for the benchmark's counters.
    struct Census {
        std::size_t monsters = 0, articles = 0, missiles = 0, bossBullets = 0, heroBullets = 0;
    };
    static Census census()
    {
        Census c;
        CObjectManager* m = manager();
        for (const auto& monster : m->getMonsters())
            c.monsters += monster->isVisible() ? 1 : 0;
        for (const auto& article : m->getArticles())
            c.articles += article->isVisible() ? 1 : 0;
        for (const auto& missile : m->getMissiles())
            c.missiles += missile->getParent() && missile->isVisible() ? 1 : 0;
        if (CBoss* boss = m->getBoss())
            for (const auto& bullet : boss->getBossBullets())
                c.bossBullets += bullet->getParent() && bullet->isVisible() ? 1 : 0;
        c.heroBullets = m->getPlayer()->getActiveBullets().size();
        return c;
    }

    std::string error;
    /// Heap allocations of the boss fight's first frame (the boss made, its bullets reserved).
    long bossFirstFrameAllocs = 0;

private:
    bool fail(const char* why)
    {
        error = why;
        return false;
    }

    /// A player some way into the game: attack upgrades, two pets (homing and exploding).
    static bool saveArchive()
    {
        CArchiveUtil* archive = CArchiveUtil::sharedArchive();
        archive->restoreArchive();
        archive->setAdvanceLevel(ACTOR_MAN, ADVANCE_BULLET, 3);
        for (int id = 1; id <= 2; ++id) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "{\"id\":%d,\"bullet_type\":%d,\"attr\":1,\"rare\":0,\"style\":%d,\"level\":2,\"exp\":0}", id,
                          id == 1 ? static_cast<int>(PET_BULLET_INTEL) : static_cast<int>(PET_BULLET_EXPLODE), id + 1);
            zen::Json element;
            if (!zen::parseJson(text, element))
                return false;
            archive->addNewPet(&element);
        }
        archive->setFollowPetId(PET_FOLLOW_LEFT, 1);
        archive->setFollowPetId(PET_FOLLOW_RIGHT, 2);
        const bool saved = archive->saveArchive();
        archive->restoreArchive();
        return saved;
    }

    /// Keeps the scene heavy: waves and volleys at their pace, articles thrown up until 60 fly,
    /// the magnet running.
    void upkeep()
    {
        if (!CObjectManager::hasSharedManager())
            return;
        CObjectManager* m = manager();
        CPlayer* hero = m->getPlayer();
        if (!hero || !m->getGameLayer() || m->getGameLayer()->getPauseAll())
            return;
        if (!m->getBoss())
            return; // set-up is still going on
        if (!hero->isMagnet())
            hero->setMagnet();
        if (m_nFrame % kWaveEvery == 0)
            m->createWaveOfMoster();
        if (m_nFrame % kVolleyEvery == 0) {
            for (int c = 0; c < CObjectManager::kColumns; ++c) {
                m->launchMissile(CObjectManager::columnCentre(c) - 10.f, true);
                m->launchMissile(CObjectManager::columnCentre(c) + 10.f, true);
            }
        }
        // A few a frame, from the upper half, in different places.
        for (int i = 0; i < 3 && m->getArticles().size() < kArticlesInAir; ++i) {
            CArticle* article = m->createArticle(static_cast<ArticleType>(m_nThrow % 4));
            if (!article)
                break;
            const float x = CDisplay::left + CDisplay::width * (0.1f + 0.8f * static_cast<float>(m_nThrow % 17) / 16.f);
            article->throwUp(zen::Vec2{x, CDisplay::cy + 120.f}, 6.f, 1.5f);
            ++m_nThrow;
        }
    }

    std::filesystem::path m_dir;
    zen::ManualClock m_clock;
    zen::NullAudioEngine m_audio;
    CRecordingHostServices m_host{"bench-device"};
    std::unique_ptr<CGameApp> m_app;
    long m_nFrame = 0;
    long m_nThrow = 0;
};

/// Runs the measured frames of `scene` inside the benchmark loop and reports time and
/// allocations per frame and what the scene held.
template <class State>
void measureRunFrames(State& state, RunBenchScene& scene)
{
    double maxUs = 0;
    std::size_t articles = 0, bossBullets = 0, monsters = 0, missiles = 0;
    long n = 0;
    const long before = g_runBenchAllocs.load();
    g_runBenchTrace = std::getenv("ZR_BENCH_TRACE_ALLOCS") != nullptr;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.frame();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        maxUs = std::max(maxUs, us);
        const RunBenchScene::Census c = RunBenchScene::census();
        articles += c.articles;
        bossBullets += c.bossBullets;
        monsters += c.monsters;
        missiles += c.missiles;
        ++n;
    }
    g_runBenchTrace = false;
    const long allocs = g_runBenchAllocs.load() - before;
    const double frames = static_cast<double>(std::max(n, 1L));
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["boss_first_frame_allocs"] = static_cast<double>(scene.bossFirstFrameAllocs);
    if (allocs != 0) {
        // Steady frames must not allocate: every pool has its size and every texture its place.
        g_runBenchFailed = true;
        state.SkipWithError("steady frames allocated (run with ZR_BENCH_TRACE_ALLOCS=1 to see where)");
    }
    state.counters["frame_max_us"] = maxUs;
    state.counters["articles_avg"] = static_cast<double>(articles) / frames;
    state.counters["boss_bullets_avg"] = static_cast<double>(bossBullets) / frames;
    state.counters["monsters_avg"] = static_cast<double>(monsters) / frames;
    state.counters["missiles_avg"] = static_cast<double>(missiles) / frames;
}

/// The benchmark program's main: runs the benchmarks and fails when one found steady allocations.
inline int runBenchMain(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_runBenchFailed ? 1 : 0;
}
