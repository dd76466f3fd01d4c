#pragma once
// Shared set-up of the run presentation tests: the generated assets, the real data tables, a
// fresh director, a manual clock, recording audio and host, and helpers to start a run.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CBaseScene.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "game/platform/CRecordingHostServices.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CGameLayer.h"

namespace scenetest {

/// One frame interval of the run, seconds.
constexpr float kFrame = 1.f / 60.f;

/// Base fixture: everything a run needs, headless, with the generated assets.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string path = (std::filesystem::temp_directory_path() / "zr-scene-XXXXXX").string();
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

    /// Builds the game layer in a scene and runs that scene (entered, transition finished):
    /// the run is moving. Null when the layer cannot be built.
    CGameLayer* startGame()
    {
        CBaseScene* scene = CBaseScene::create();
        CGameLayer* layer = CGameLayer::create();
        if (!scene || !layer)
            return nullptr;
        scene->setMainLayer(layer);
        zen::Director::getInstance()->runWithScene(scene);
        zen::Director::getInstance()->stepFrame(0.f);
        return layer;
    }

    /// The run's object manager.
    static CObjectManager* manager() { return CObjectManager::sharedManager(); }
    /// The hero.
    static CPlayer* player() { return manager()->getPlayer(); }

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

    zen::ManualClock clock;
    zen::RecordingAudioEngine audio;
    CRecordingHostServices host;
    std::vector<std::string> logs;
    std::filesystem::path data_;
};

} // namespace scenetest
