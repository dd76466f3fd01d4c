#pragma once
// A run's surroundings from the real assets: every global reset, the shipped tables, recording
// audio and host, the run's sheets and animations, and a seeded generator.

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
#include "tests/support/GlobalGuard.h"
#include "tests/support/ShippedTables.h"
#include "tests/support/TempDir.h"

namespace zrtest {

/// Test base with the real asset tree; the object manager is purged after each test.
class RunWorldTest : public GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        zen::FileUtils& files = zen::FileUtils::instance();
        files.setAssetRoot(ZR_ASSET_DIR);
        folder_ = tmp_.path();
        files.setWritablePath(folder_.string());
        zen::AudioEngine::setInstance(&audio_);
        CPlatformUtil::sharedInstance()->setHostServices(&host_);

        CArchiveUtil* archive = CArchiveUtil::sharedArchive();
        archive->setSoundOpen(true);
        loadShippedRunTables();
        seedRandom(1);
        CObjectManager::sharedManager()->loadResource();
    }

    void TearDown() override
    {
        if (CObjectManager::hasSharedManager()) {
            CObjectManager::sharedManager()->unloadResouce();
        }
        GuardedTest::TearDown();
    }

    CObjectManager* manager() { return CObjectManager::sharedManager(); }

    zen::RecordingAudioEngine audio_;
    CRecordingHostServices host_;
    TempDir tmp_;
    std::filesystem::path folder_;
};

} // namespace zrtest
