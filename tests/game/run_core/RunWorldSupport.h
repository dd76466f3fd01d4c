/*
 * Points the game's shared objects at the real asset tree and at the fixture's own recorders, then
 * puts them back after each test. SetUp() first fixes the paths, then fills the archive and seeds
 * the generator, and loads the object manager's resources last, since each stage builds on the one
 * before. The shared objects outlive a test, so whatever SetUp() changes needs its counterpart in
 * TearDown().
 */
#pragma once
// A run's surroundings from the real assets: director, screen, shipped tables, archive,
// recording audio and host, the run's sheets and animations, and a seeded generator.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/platform/CPlatformUtil.h"
#include "game/platform/CRecordingHostServices.h"
#include "game/run/CObjectManager.h"

namespace runcore {

/// Loads every run table of the asset tree into the shared archive.
inline void loadShippedTables()
{
    CArchiveUtil* a = CArchiveUtil::sharedArchive();
    a->loadActorExpData();
    a->loadPetExpData();
    a->loadGlobalConfig();
    a->loadAttributeRestriction();
    a->loadBossAttackData();
    a->loadBossRankData();
    a->loadMonsterWaveData();
    a->loadStageData();
    a->loadMonsterData();
    a->loadBossData();
    a->loadPetGenData();
    a->loadPetTypeData();
    a->loadArticleData();
    a->loadAdvanceData();
}

/// Test base with the real asset tree; the object manager is purged after each test.
class RunWorldTest : public testing::Test {
protected:
    void SetUp() override
    {
        zen::Director::getInstance()->reset();
        CDisplay::init();
        // GlobalConfig is static and loadShippedTables() overwrites it, so the copy has to be
        // taken before the tables are loaded.
        savedConfig_ = CArchiveUtil::GlobalConfig;
        zen::FileUtils& files = zen::FileUtils::instance();
        files.setAssetRoot(ZR_ASSET_DIR);
        // The fixture's address keeps the folders of live fixtures apart. An address can come up
        // again in a later run, so leftovers in the folder are deleted before use.
        folder_ = std::filesystem::temp_directory_path() /
                  ("zr_runworld_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::remove_all(folder_);
        files.setWritablePath(folder_.string());
        zen::AudioEngine::setInstance(&audio_);
        CPlatformUtil::sharedInstance()->setHostServices(&host_);

        CArchiveUtil* archive = CArchiveUtil::sharedArchive();
        archive->restoreArchive();
        archive->setSoundOpen(true);
        loadShippedTables();
        seedRandom(1);
        CObjectManager::sharedManager()->loadResource();
    }

    void TearDown() override
    {
        // Asking first avoids creating a manager through sharedManager() merely to unload it.
        if (CObjectManager::hasSharedManager()) {
            CObjectManager::sharedManager()->unloadResouce();
        }
        CObjectManager::purgeObjectManager();
        zen::Director::getInstance()->reset();
        // The pool is drained after the director lets go of its scenes and before the caches are
        // emptied, so waiting nodes are released while their frames and textures still exist.
        zen::AutoreleasePool::instance().drain();
        zen::AnimationCache::instance().removeAll();
        zen::SpriteFrameCache::instance().removeAll();
        zen::TextureCache::instance().removeAllTextures();
        CPlatformUtil::sharedInstance()->setHostServices(nullptr);
        zen::AudioEngine::setInstance(nullptr);
        zen::FileUtils::instance().setWritablePath("");
        zen::FileUtils::instance().setAssetRoot("");
        std::filesystem::remove_all(folder_);
        CArchiveUtil::sharedArchive()->restoreArchive();
        CArchiveUtil::GlobalConfig = savedConfig_;
    }

    CObjectManager* manager() { return CObjectManager::sharedManager(); }

    // SetUp() hands out the addresses of this engine and the host below, so both must be
    // unregistered before the fixture is destroyed.
    zen::RecordingAudioEngine audio_;
    CRecordingHostServices host_;
    GlobalConfigData savedConfig_;
    std::filesystem::path folder_;
};

} // namespace runcore
