// Recording a session and playing it back, headless: a scripted run and a bot's run replay to
// the same summary, and a replay whose seed or data table changed names the first frame that
// differs.

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/Json.h"
#include "game/qa/AutoPilotSupport.h"
#include "game/qa/CReplaySession.h"
#include "game/run/CMonster.h"
#include "tests/support/AutoplayFixture.h"

namespace zrtest {
namespace {

constexpr int64_t kStart = 1'700'000'000'000'000; // the wall clock at the start, microseconds
constexpr uint32_t kScriptFrames = 1500;

class ReplayTest : public AutoplayTest {
protected:
    void TearDown() override
    {
        if (session)
            session->stop();
        session = nullptr;
        zen::setClockSource(nullptr);
        AutoplayTest::TearDown();
    }

    /// What a player does in the scripted run at `frame`: drags the hero to and fro from frame
    /// 150 on, double-taps at frame 600, lifts the finger at frame 1200.
    static void script(uint32_t frame)
    {
        zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
        const float x = 320.f + 180.f * std::sin(static_cast<float>(frame) / 37.f);
        if (frame == 150)
            touches->touchBegan(1, {x, 140.f});
        else if (frame > 150 && frame < 1200)
            touches->touchMoved(1, {x, 140.f + 0.3f * static_cast<float>(frame % 7)});
        else if (frame == 1200)
            touches->touchEnded(1, {x, 140.f});
        if (frame == 600 || frame == 601) {
            touches->touchBegan(2, {320.f, 480.f});
            touches->touchEnded(2, {320.f, 480.f});
        }
    }

    /// Records the scripted run of a new player with the wall clock at `startMicros`; `watch`
    /// runs after every frame.
    CReplayFile recordScript(int64_t startMicros, const std::function<void(uint32_t)>& watch = nullptr)
    {
        std::error_code ec;
        std::filesystem::remove(data_ / "archive.dat", ec);
        std::filesystem::remove(data_ / "config.json", ec);
        zen::ManualClock wall(startMicros);
        zen::setClockSource(&wall);
        session = CReplaySession::createRecorder("");
        EXPECT_TRUE(session);
        session->start(nullptr);
        startGame();
        zen::Director* director = zen::Director::getInstance();
        for (uint32_t frame = 1; frame <= kScriptFrames; ++frame) {
            script(frame);
            director->stepFrame(frame == 1 ? 0.f : kFrame);
            if (watch)
                watch(frame);
        }
        EXPECT_TRUE(session->finish());
        CReplayFile file = session->getFile();
        session = nullptr;
        endSession();
        return file;
    }

    struct Played {
        bool same = false;       ///< same checksums and summary
        uint32_t divergence = 0; ///< first differing frame
        uint32_t frames = 0;     ///< frames played
        std::size_t pending = 0; ///< inputs not handed over
        std::string summary;     ///< the replay's summary
    };

    /// Plays `file` back from its bytes until it ends the director; `beforeGame` runs before
    /// the game starts, `beforeFirstFrame` once it has.
    Played replay(const CReplayFile& recorded, const std::function<void()>& beforeFirstFrame = nullptr,
                  const std::function<void()>& beforeGame = nullptr)
    {
        CReplayFile file;
        std::string error;
        EXPECT_TRUE(CReplayFile::decode(recorded.encode(), file, error)) << error;
        session = CReplaySession::createPlayer(file, "test");
        EXPECT_TRUE(session);
        session->start(nullptr);
        SceneTag first = SCENE_NONE;
        EXPECT_TRUE(CSceneManager::tagForName(file.firstScene.empty() ? "game" : file.firstScene, first));
        if (beforeGame)
            beforeGame();
        startGame(first);
        if (beforeFirstFrame)
            beforeFirstFrame();
        zen::Director* director = zen::Director::getInstance();
        for (uint32_t frame = 1; frame <= file.frameCount() + 10 && !director->isEndRequested(); ++frame)
            director->stepFrame(frame == 1 ? 0.f : kFrame);
        Played played;
        played.frames = session->getFrame();
        played.divergence = session->getDivergenceFrame();
        played.pending = session->pendingEvents();
        played.summary = session->summaryLine();
        testing::internal::CaptureStdout();
        played.same = session->finish();
        testing::internal::GetCapturedStdout();
        session = nullptr;
        endSession();
        return played;
    }

    static CObjectManager* run() { return autopilot::runInProgress(); }

    zen::RefPtr<CReplaySession> session;
};

uint32_t firstDifference(const CReplayFile& a, const CReplayFile& b)
{
    for (std::size_t i = 0; i < a.checksums.size() && i < b.checksums.size(); ++i) {
        if (a.checksums[i] != b.checksums[i])
            return static_cast<uint32_t>(i + 1);
    }
    return 0;
}

TEST_F(ReplayTest, AScriptedRunReplaysToTheSameSummary)
{
    float distanceAtEnd = 0.f;
    const CReplayFile recorded = recordScript(kStart, [&](uint32_t) {
        if (CObjectManager* m = run())
            distanceAtEnd = m->getDistance();
    });
    ASSERT_EQ(recorded.frameCount(), kScriptFrames);
    ASSERT_GT(distanceAtEnd, 0.f) << "the run moved";
    zen::Json summary;
    ASSERT_TRUE(zen::parseJson(recorded.summary, summary));
    EXPECT_EQ(summary["frames"], kScriptFrames);
    EXPECT_TRUE(summary.contains("run"));
    // Every input is in it: the drag (one move a frame), the two taps and the lift.
    EXPECT_GE(recorded.events.size(), 1200u - 150u + 5u);

    const Played played = replay(recorded);
    EXPECT_TRUE(played.same);
    EXPECT_EQ(played.divergence, 0u);
    EXPECT_EQ(played.frames, kScriptFrames);
    EXPECT_EQ(played.pending, 0u);
    EXPECT_EQ(played.summary, recorded.summary);
}

TEST_F(ReplayTest, AChangedSeedIsFoundAtTheFirstFrameThatDiffers)
{
    // The run seeds its generator from the clock in whole seconds: one second later is another seed.
    const CReplayFile a = recordScript(kStart);
    const CReplayFile b = recordScript(kStart + 1'000'000);
    const uint32_t differs = firstDifference(a, b);
    ASSERT_GT(differs, 1u) << "the two seeds play different runs, which start alike";

    CReplayFile reseeded = a;
    reseeded.clockStartMicros = b.clockStartMicros;
    const Played played = replay(reseeded);
    EXPECT_FALSE(played.same);
    EXPECT_EQ(played.divergence, differs);
}

TEST_F(ReplayTest, AChangedDataTableIsFoundWhereItFirstShows)
{
    uint32_t firstMonster = 0;
    const CReplayFile recorded = recordScript(kStart, [&](uint32_t frame) {
        CObjectManager* m = run();
        if (firstMonster || !m)
            return;
        for (const auto& monster : m->getMonsters()) {
            if (monster->isVisible())
                firstMonster = frame;
        }
    });
    ASSERT_GT(firstMonster, 1u);

    // Every monster gets a little more life: nothing differs until the first one shows.
    const Played played = replay(recorded, [] {
        zen::Json table;
        ASSERT_TRUE(zen::parseJson(zen::FileUtils::instance().getStringFromFile("game/data/monster.json"), table));
        for (auto& row : table)
            row["hp"] = row.value("hp", 10) + 7;
        CArchiveUtil::sharedArchive()->loadMonsterDataFromJson(&table);
    });
    EXPECT_FALSE(played.same);
    EXPECT_EQ(played.divergence, firstMonster);
}

TEST_F(ReplayTest, ABotsRunReplaysIdenticallyWithoutTheBot)
{
    // The veteran's bot fires its skill (a double tap) and collects and fights: every input of
    // the bot goes through the dispatcher, so the recording holds all of it.
    saveVeteranArchive();
    startBot(5, 2400);
    session = CReplaySession::createRecorder("");
    ASSERT_TRUE(session);
    session->start(nullptr);
    startGame();
    play(2600);
    ASSERT_TRUE(bot->isFinished());
    const int skills = bot->getSkillsFired();
    ASSERT_TRUE(session->finish());
    const CReplayFile recorded = session->getFile();
    session = nullptr;
    endSession();
    EXPECT_GT(skills, 0) << "the run had a skill to replay";
    EXPECT_FALSE(recorded.archive.empty()) << "the veteran's archive is in the recording";

    // The veteran's archive is gone from the writable folder: the replay brings its own.
    std::filesystem::remove(data_ / "archive.dat");
    // The hero of a run is chosen on the selection screen, which neither session passes.
    const Played played = replay(recorded, nullptr,
                                 [] { CArchiveUtil::sharedArchive()->setSelectActor(kVeteranActor); });
    EXPECT_TRUE(played.same);
    EXPECT_EQ(played.divergence, 0u);
    EXPECT_EQ(played.summary, recorded.summary);
    EXPECT_FALSE(std::filesystem::exists(data_ / "archive.dat")) << "a replay leaves the player's folder alone";
}

} // namespace
} // namespace zrtest
