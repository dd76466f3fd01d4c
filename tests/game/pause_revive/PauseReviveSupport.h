#pragma once
// Shared set-up of the pause, prop offer and revive tests: the generated assets, the real data
// tables, a fresh director, a manual clock, recording audio and host, a run in the game scene,
// and helpers to tap, to reach each state of a run's life and to read the saved archive.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CBaseScene.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/ArchiveCrypto.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "game/platform/CRecordingHostServices.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CPauseLayer.h"
#include "game/scene/CPropsPromptLayer.h"
#include "game/scene/CReviveLayer.h"

namespace pauserevive {

/// One frame interval of the run, seconds.
constexpr float kFrame = 1.f / 60.f;

/// Base fixture: everything a run needs, headless, with the generated assets.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string path = (std::filesystem::temp_directory_path() / "zr-pause-XXXXXX").string();
        ASSERT_NE(::mkdtemp(path.data()), nullptr);
        data_ = path;
        zen::FileUtils& files = zen::FileUtils::instance();
        files.setAssetRoot(ZR_ASSET_DIR);
        ASSERT_TRUE(files.setWritablePath(data_.string()));

        zen::setClockSource(&clock);
        zen::setLogSink([this](const std::string& line) { logs.push_back(line); });
        zen::AudioEngine::setInstance(&audio);
        CPlatformUtil::sharedInstance()->setHostServices(&host);

        zen::Director::getInstance()->reset();
        CSceneManager::sharedManager()->restoreDefaults();
        CDisplay::init();

        CArchiveUtil* archive = CArchiveUtil::sharedArchive();
        archive->restoreArchive();
        archive->setBgmOpen(true);
        archive->setSoundOpen(true);
        archive->loadActorExpData();
        archive->loadPetExpData();
        archive->loadGlobalConfig();
        archive->loadAttributeRestriction();
        archive->loadBossAttackData();
        archive->loadBossRankData();
        archive->loadMonsterWaveData();
        archive->loadStageData();
        archive->loadMonsterData();
        archive->loadBossData();
        archive->loadPetGenData();
        archive->loadPetTypeData();
        archive->loadArticleData();
        archive->loadAdvanceData();
    }

    void TearDown() override
    {
        zen::Director::getInstance()->reset();
        zen::AutoreleasePool::instance().drain();
        CObjectManager::purgeObjectManager();
        CSceneManager::sharedManager()->restoreDefaults();
        CPlatformUtil::sharedInstance()->stopBackground();
        CPlatformUtil::sharedInstance()->setHostServices(nullptr);
        zen::AudioEngine::setInstance(nullptr);
        zen::AnimationCache::instance().removeAll();
        zen::SpriteFrameCache::instance().removeAll();
        zen::TextureCache::instance().removeAllTextures();
        CArchiveUtil::sharedArchive()->restoreArchive();
        zen::setLogSink(nullptr);
        zen::setClockSource(nullptr);
        zen::FileUtils::instance().setWritablePath("");
        zen::FileUtils::instance().setAssetRoot("");
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }

    /// Opens the game scene through the scene manager and runs until the run moves (the fade is
    /// over and the opening offer has been asked for). Null when the scene cannot be built.
    CGameLayer* startGame()
    {
        CSceneManager::sharedManager()->runSceneByTag(SCENE_GAME, false);
        for (int i = 0; i < 120; ++i) {
            frames(1);
            CGameLayer* game = gameLayer();
            if (game && !game->getPauseAll())
                return game;
        }
        return nullptr;
    }

    /// The game layer of the run that exists now, or null.
    static CGameLayer* gameLayer()
    {
        return CObjectManager::hasSharedManager() ? CObjectManager::sharedManager()->getGameLayer() : nullptr;
    }
    /// The run's object manager.
    static CObjectManager* manager() { return CObjectManager::sharedManager(); }
    /// The hero.
    static CPlayer* player() { return manager()->getPlayer(); }
    static CArchiveUtil* archive() { return CArchiveUtil::sharedArchive(); }

    /// Runs `n` frames of `dt` seconds each, moving the manual clock along.
    void frames(int n, float dt = kFrame)
    {
        for (int i = 0; i < n; ++i) {
            clock.advanceSeconds(dt);
            zen::Director::getInstance()->stepFrame(dt);
        }
    }
    /// Runs frames for about `seconds`.
    void run(float seconds, float dt = kFrame) { frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    static zen::TouchDispatcher* touches() { return zen::Director::getInstance()->getTouchDispatcher(); }
    /// Taps the world point `at` with a fresh finger.
    void tapAt(const zen::Vec2& at)
    {
        const int id = nextTouch_++;
        touches()->touchBegan(id, at);
        touches()->touchEnded(id, at);
    }
    /// Taps the centre of `node`.
    void tap(const zen::Node* node)
    {
        const zen::Size& s = node->getContentSize();
        tapAt(node->convertToWorldSpace({0.5f * s.width, 0.5f * s.height}));
    }

    /// Takes the hero's last life: the hit that asks the game layer for the end-of-life offer.
    void lastHit()
    {
        CPlayer* hero = player();
        hero->setExtraLife(0);
        // The protection after a revive (or at the start) would make the hit do nothing.
        for (int i = 0; i < 200 && hero->getReviveTime() > -0.5f; ++i)
            frames(1);
        hero->hit();
    }

    /// Runs until the revive offer is up (at most `seconds`); true when it is.
    bool runUntilReviveOffer(float seconds = 8.f)
    {
        const int limit = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < limit; ++i) {
            CGameLayer* game = gameLayer();
            if (game && game->getReviveLayer() && game->getReviveLayer()->isVisible())
                return true;
            frames(1);
        }
        CGameLayer* game = gameLayer();
        return game && game->getReviveLayer() && game->getReviveLayer()->isVisible();
    }

    /// Bytes of a file of the writable folder ("" when missing).
    std::string readWritable(const char* name) const
    {
        std::ifstream in(data_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// The "data" object of the archive saved on disk; false when there is none.
    bool savedArchive(zen::Json& data) const
    {
        std::string text;
        if (!ArchiveCrypto::openArchive(readWritable(CArchiveUtil::kArchiveFileName), text))
            return false;
        zen::Json root;
        if (!zen::parseJson(text, root) || !root.contains("data"))
            return false;
        data = root["data"];
        return true;
    }
    /// A number of the saved archive's "data" object (-9999 when missing).
    int savedNumber(const char* key) const
    {
        zen::Json data;
        if (!savedArchive(data) || !data.contains(key))
            return -9999;
        return data[key].get<int>();
    }

    /// The scene the director shows, or null.
    static zen::Scene* runningScene() { return zen::Director::getInstance()->getRunningScene(); }

    zen::ManualClock clock;
    zen::RecordingAudioEngine audio;
    CRecordingHostServices host;
    std::vector<std::string> logs;
    std::filesystem::path data_;
    int nextTouch_ = 100;
};

} // namespace pauserevive
