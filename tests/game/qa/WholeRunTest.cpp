// A whole run, headless, from the game scene's start to the end of the closing screen's show:
// the bot plays a seeded run to the hero's death, the rescue and the revive are declined, and
// the archive on disk must hold exactly what the run earned.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CGameApp.h"
#include "game/app/CSceneManager.h"
#include "game/data/ArchiveCrypto.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "game/platform/CRecordingHostServices.h"
#include "game/qa/CAutoPilotClosing.h"
#include "game/run/CObjectManager.h"
#include "tests/support/GlobalGuard.h"

namespace {

using Flags = std::map<std::string, std::string>;

class WholeRunTest : public zrtest::GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        std::string path = (std::filesystem::temp_directory_path() / "zr-wholerun-XXXXXX").string();
        ASSERT_NE(::mkdtemp(path.data()), nullptr);
        data_ = path;
        zen::FileUtils& files = zen::FileUtils::instance();
        files.setAssetRoot(ZR_ASSET_DIR);
        ASSERT_TRUE(files.setWritablePath(data_.string()));
        zen::setLogSink([this](const std::string& line) { logs.push_back(line); });
        zen::AudioEngine::setInstance(&audio);
        CPlatformUtil::sharedInstance()->setHostServices(&host);
        zen::Director::getInstance()->reset();
        CSceneManager::sharedManager()->restoreDefaults();
        CArchiveUtil::sharedArchive()->restoreArchive();
    }

    void TearDown() override
    {
        CAutoPilotClosing::uninstall();
        zen::Director::getInstance()->reset();
        zen::AutoreleasePool::instance().drain();
        if (CObjectManager::hasSharedManager())
            CObjectManager::purgeObjectManager();
        app.reset();
        CSceneManager::sharedManager()->restoreDefaults();
        CPlatformUtil::sharedInstance()->stopBackground();
        CPlatformUtil::sharedInstance()->setHostServices(nullptr);
        zen::AudioEngine::setInstance(nullptr);
        zen::AnimationCache::instance().removeAll();
        zen::SpriteFrameCache::instance().removeAll();
        zen::TextureCache::instance().removeAllTextures();
        CArchiveUtil::sharedArchive()->restoreArchive();
        zen::setLogSink(nullptr);
        zen::FileUtils::instance().setWritablePath("");
        zen::FileUtils::instance().setAssetRoot("");
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
        GuardedTest::TearDown();
    }

    static void addPet(int id, PetBulletType type, int style, int level, int exp)
    {
        char text[200];
        std::snprintf(text, sizeof text,
                      "{\"id\":%d,\"bullet_type\":%d,\"attr\":1,\"rare\":0,\"style\":%d,\"level\":%d,\"exp\":%d}", id,
                      static_cast<int>(type), style, level, exp);
        zen::Json element;
        ASSERT_TRUE(zen::parseJson(text, element));
        CArchiveUtil::sharedArchive()->addNewPet(&element);
    }

    /// Saves the archive of a player some way into the game: the second hero as the main one
    /// (level 3, part of the bar filled), the first hero as the spare, two pets following and a
    /// third at home, records of which some the run will beat and some it cannot, and a die
    /// sprint in stock that the rescue offer will show and the check will not take.
    void saveVeteranArchive()
    {
        CArchiveUtil* archive = CArchiveUtil::sharedArchive();
        archive->restoreArchive();
        archive->loadActorExpData();
        archive->loadPetExpData();
        archive->setActorLocked(ACTOR_WOMAN, false);
        archive->setFirstActor(ACTOR_WOMAN);
        archive->setLevel(ACTOR_WOMAN, 3);
        archive->setExp(ACTOR_WOMAN, 40);
        archive->setLevel(ACTOR_MAN, 1);
        archive->setExp(ACTOR_MAN, 7);
        archive->setSpareActor(ACTOR_MAN);
        archive->setAdvanceLevel(ACTOR_WOMAN, ADVANCE_BULLET, 3);
        archive->setConsumePropCount(CONSUME_LIGHT, 9);
        archive->setConsumePropCount(CONSUME_DIE_SPRINT, 1);
        addPet(1, PET_BULLET_INTEL, 2, 1, 3);
        addPet(2, PET_BULLET_EXPLODE, 3, 0, 0);
        addPet(3, PET_BULLET_PLAIN1, 1, 2, 5);
        archive->setFollowPetId(PET_FOLLOW_LEFT, 1);
        archive->setFollowPetId(PET_FOLLOW_RIGHT, 2);
        archive->addDiamond(1); // too few for a revive: nothing may buy one
        archive->setHeighScore(99'999'999);
        archive->setHeightDistance(0);
        archive->setTopMonsterScore(0);
        archive->setTopGold(99'999'999);
        archive->setPower(3, false);
        ASSERT_TRUE(archive->saveArchive());
        veteranBytes_ = readWritable(CArchiveUtil::kArchiveFileName);
        ASSERT_FALSE(veteranBytes_.empty());
        archive->restoreArchive();
        // The hero of a run is the one chosen on the selection screen, which this run skips.
        archive->setSelectActor(ACTOR_WOMAN);
    }

    /// Starts the game on the game scene with the whole-run check of `seed` installed.
    void launch(long seed)
    {
        ASSERT_TRUE(CAutoPilotClosing::installFromFlags(
            {{"autoplay", ""}, {"seed", std::to_string(seed)}, {"until-closing", ""}, {"summary", ""}}));
        check = CAutoPilotClosing::getInstalled();
        ASSERT_NE(check, nullptr);
        app = std::make_unique<CGameApp>();
        app->setFirstScene(SCENE_GAME);
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }

    /// Runs frames until the director ends (at most `limit`); the number of frames run.
    long play(long limit)
    {
        zen::Director* director = zen::Director::getInstance();
        long frame = 0;
        for (; frame < limit && !director->isEndRequested(); ++frame)
            director->stepFrame(frame == 0 ? 0.f : 1.f / 60.f);
        return frame;
    }

    std::string readWritable(const char* name) const
    {
        std::ifstream in(data_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    /// The "data" object of an archive file's bytes.
    static zen::Json archiveData(const std::string& bytes)
    {
        std::string text;
        zen::Json root;
        if (!ArchiveCrypto::openArchive(bytes, text) || !zen::parseJson(text, root) || !root.contains("data"))
            return zen::Json();
        return root["data"];
    }
    static const zen::Json* findPet(const zen::Json& data, int id)
    {
        if (!data.contains("pet"))
            return nullptr;
        for (const zen::Json& pet : data["pet"])
            if (pet["id"].get<int>() == id)
                return &pet;
        return nullptr;
    }

    zen::RefPtr<CAutoPilotClosing> check;
    std::unique_ptr<CGameApp> app;
    zen::RecordingAudioEngine audio;
    CRecordingHostServices host{"whole-run-device"};
    std::vector<std::string> logs;
    std::filesystem::path data_;
    std::string veteranBytes_;
};

TEST_F(WholeRunTest, TheFlagsAskForTheCheckOnlyWithAutoplayAndUntilClosing)
{
    struct Case {
        Flags flags;
        bool wanted;
        bool ok;
    };
    const Case cases[] = {
        {{{"autoplay", ""}}, false, true},
        {{{"until-closing", ""}}, false, true},
        {{{"autoplay", ""}, {"until-closing", ""}}, true, true},
        {{{"autoplay", ""}, {"until-closing", ""}, {"seed", "12"}}, true, true},
        {{{"autoplay", ""}, {"until-closing", ""}, {"seed", "x12"}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags.size() << " flags, wanted " << c.wanted);
        EXPECT_EQ(CAutoPilotClosing::wanted(c.flags), c.wanted);
        EXPECT_EQ(CAutoPilotClosing::installFromFlags(c.flags), c.ok);
        EXPECT_EQ(CAutoPilotClosing::getInstalled() != nullptr, c.wanted && c.ok);
        CAutoPilotClosing::uninstall();
    }
}

TEST_F(WholeRunTest, ASeededRunEndsWithExactlyWhatItEarnedInTheArchiveOnDisk)
{
    saveVeteranArchive();
    if (HasFatalFailure())
        return;
    testing::internal::CaptureStdout();
    launch(5);
    if (HasFatalFailure()) {
        testing::internal::GetCapturedStdout();
        return;
    }
    const long frames = play(60L * 60L * 15L);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(zen::Director::getInstance()->isEndRequested())
        << "still in phase " << check->getPhase() << " after " << frames << " frames";
    ASSERT_TRUE(check->isFinished());
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_CLOSING);

    // The summary is the last line of stdout, one JSON object.
    const std::size_t start = out.rfind('\n', out.size() >= 2 ? out.size() - 2 : 0);
    zen::Json summary;
    ASSERT_TRUE(zen::parseJson(out.substr(start == std::string::npos ? 0 : start + 1), summary)) << out;
    for (const char* key : {"frames", "distance", "score", "gold", "stage", "monsters_killed", "bosses_killed",
                            "hits_taken", "articles_collected", "step_time_mean_us", "step_time_max_us",
                            "clearing_score", "clearing_gold", "experience", "archive_before", "archive_after"})
        EXPECT_TRUE(summary.contains(key)) << key;
    for (const char* side : {"archive_before", "archive_after"})
        for (const char* key :
             {"gold", "diamond", "high_score", "high_distance", "top_monster_score", "top_gold", "hero_level",
              "hero_exp", "left_pet_level", "left_pet_exp", "right_pet_level", "right_pet_exp"})
            EXPECT_TRUE(summary[side].contains(key)) << side << "." << key;

    // The run really was played: it went somewhere and scored.
    const CAutoPilotClosing::RunResults& run = check->getResults();
    EXPECT_GT(run.distance, 100.f);
    EXPECT_GT(run.score, 0);
    EXPECT_GT(summary["monsters_killed"].get<int>(), 0);
    // The hit that took the last life counts.
    EXPECT_GE(summary["hits_taken"].get<int>(), 1);
    EXPECT_EQ(summary["score"].get<int>(), run.score);
    EXPECT_EQ(summary["gold"].get<int>(), run.gold);
    EXPECT_EQ(summary["experience"].get<int>(), run.experience);
    EXPECT_EQ(summary["frames"].get<long>(), check->getFrames());

    // The bonus of the main hero's level (3) turns the run's gold and score into the results.
    const float bonus = 1.005f + 0.005f * 3.f;
    EXPECT_EQ(run.clearingGold, static_cast<int>(static_cast<float>(run.gold) * bonus));
    EXPECT_EQ(run.clearingScore, static_cast<int>((static_cast<float>(run.score) + run.distance) * bonus));
    EXPECT_EQ(summary["clearing_gold"].get<int>(), run.clearingGold);
    EXPECT_EQ(summary["clearing_score"].get<int>(), run.clearingScore);

    const zen::Json before = archiveData(veteranBytes_);
    const zen::Json after = archiveData(readWritable(CArchiveUtil::kArchiveFileName));
    ASSERT_TRUE(after.is_object());
    // The clearing gold, added once; nothing bought, nothing spent.
    EXPECT_EQ(after["gold"].get<int>(), before["gold"].get<int>() + run.clearingGold);
    EXPECT_EQ(after["diamond"].get<int>(), before["diamond"].get<int>());
    EXPECT_EQ(after["consume"]["dieSprint"].get<int>(), 1);
    EXPECT_EQ(after["consume"]["relay"].get<int>(), 0);
    // Records raised only where beaten.
    EXPECT_EQ(after["high_score"].get<int>(), 99'999'999);
    EXPECT_EQ(after["high_distance"].get<int>(), static_cast<int>(run.distance));
    EXPECT_EQ(after["top_monster_score"].get<int>(), run.score);
    EXPECT_EQ(after["top_gold"].get<int>(), 99'999'999);
    // The distance record refilled the power.
    EXPECT_EQ(after["power"].get<int>(), 6);

    // The experience went to the main hero and the two following pets, by the game's rules;
    // the spare hero and the pet at home kept theirs.
    CArchiveUtil* oracle = CArchiveUtil::sharedArchive();
    // Loading adds pets to those owned, so the pets of the run's end must go first.
    oracle->restoreArchive();
    ASSERT_TRUE(oracle->loadArchiveFromBytes(veteranBytes_));
    oracle->appendActorExp(ACTOR_WOMAN, run.experience);
    oracle->appendPetExp(1, run.experience);
    oracle->appendPetExp(2, run.experience);
    EXPECT_GT(run.experience, 0);
    EXPECT_EQ(after["actor_1"]["level"].get<int>(), oracle->getLevel(ACTOR_WOMAN));
    EXPECT_EQ(after["actor_1"]["exp"].get<int>(), oracle->getPetExp(ACTOR_WOMAN));
    EXPECT_EQ(after["actor_0"]["level"].get<int>(), 1);
    EXPECT_EQ(after["actor_0"]["exp"].get<int>(), 7);
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        const zen::Json* pet = findPet(after, id);
        ASSERT_NE(pet, nullptr);
        EXPECT_EQ((*pet)["level"].get<int>(), oracle->getPetLevel(id));
        EXPECT_EQ((*pet)["exp"].get<int>(), oracle->getPetExp(id));
    }
    const zen::Json* home = findPet(after, 3);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ((*home)["level"].get<int>(), 2);
    EXPECT_EQ((*home)["exp"].get<int>(), 5);

    // The summary's two pictures of the archive agree with the files.
    const zen::Json& b = summary["archive_before"];
    const zen::Json& a = summary["archive_after"];
    EXPECT_EQ(b["gold"].get<int>(), before["gold"].get<int>());
    EXPECT_EQ(b["hero_level"].get<int>(), 3);
    EXPECT_EQ(b["hero_exp"].get<int>(), 40);
    EXPECT_EQ(b["left_pet_level"].get<int>(), 1);
    EXPECT_EQ(b["left_pet_exp"].get<int>(), 3);
    EXPECT_EQ(b["right_pet_level"].get<int>(), 0);
    EXPECT_EQ(a["gold"].get<int>(), after["gold"].get<int>());
    EXPECT_EQ(a["high_distance"].get<int>(), after["high_distance"].get<int>());
    EXPECT_EQ(a["top_monster_score"].get<int>(), after["top_monster_score"].get<int>());
    EXPECT_EQ(a["hero_level"].get<int>(), after["actor_1"]["level"].get<int>());
    EXPECT_EQ(a["hero_exp"].get<int>(), after["actor_1"]["exp"].get<int>());
    EXPECT_EQ(a["left_pet_level"].get<int>(), (*findPet(after, 1))["level"].get<int>());
    EXPECT_EQ(a["right_pet_exp"].get<int>(), (*findPet(after, 2))["exp"].get<int>());
}

TEST_F(WholeRunTest, AFreshPlayerWithoutPetsReportsEmptySlots)
{
    testing::internal::CaptureStdout();
    launch(2);
    if (HasFatalFailure()) {
        testing::internal::GetCapturedStdout();
        return;
    }
    play(60L * 60L * 15L);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(check->isFinished());
    const std::size_t start = out.rfind('\n', out.size() >= 2 ? out.size() - 2 : 0);
    zen::Json summary;
    ASSERT_TRUE(zen::parseJson(out.substr(start == std::string::npos ? 0 : start + 1), summary)) << out;
    for (const char* side : {"archive_before", "archive_after"})
        for (const char* key : {"left_pet_level", "left_pet_exp", "right_pet_level", "right_pet_exp"})
            EXPECT_EQ(summary[side][key].get<int>(), -1) << side << "." << key;
    // A first run beats every empty record.
    const zen::Json& a = summary["archive_after"];
    EXPECT_EQ(a["gold"].get<int>(), summary["archive_before"]["gold"].get<int>() + summary["clearing_gold"].get<int>());
    EXPECT_EQ(a["high_score"].get<int>(), summary["clearing_score"].get<int>());
    EXPECT_EQ(a["top_gold"].get<int>(), summary["clearing_gold"].get<int>());
    EXPECT_EQ(a["top_monster_score"].get<int>(), summary["score"].get<int>());
}

TEST_F(WholeRunTest, NoPictureIsDecodedOnceTheRunIsUnderWay)
{
    // A picture decoded in the middle of a run stalls that frame by a millisecond or more: the run
    // decodes what it will show when it starts. Seed 1 meets waves, warnings, a boss and its death.
    testing::internal::CaptureStdout();
    launch(1);
    if (HasFatalFailure()) {
        testing::internal::GetCapturedStdout();
        return;
    }
    zen::Director* director = zen::Director::getInstance();
    director->stepFrame(0.f);
    const std::size_t textures = zen::TextureCache::instance().size();
    long frame = 1, decodedIn = -1;
    for (; frame < 60L * 60L * 15L && !director->isEndRequested(); ++frame) {
        director->stepFrame(1.f / 60.f);
        if (CSceneManager::sharedManager()->getCurrentSceneTag() != SCENE_GAME)
            break; // the closing screen loads its own pictures
        if (zen::TextureCache::instance().size() != textures) {
            decodedIn = frame;
            break;
        }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(decodedIn, -1) << "a picture was decoded in frame " << decodedIn;
    EXPECT_EQ(CSceneManager::sharedManager()->getCurrentSceneTag(), SCENE_CLOSING) << "after " << frame << " frames";
    EXPECT_GE(check->getResults().bossesKilled, 1) << "the run must have met a boss";
}

} // namespace
