#include "tests/support/GlobalGuard.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/render/ImageDecodeQueue.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/ParticleConfigCache.h"
#include "engine/scene/SkeletonCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/ArchiveCrypto.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/CPowerSchedule.h"
#include "game/data/GameRandom.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/CObjectManager.h"

namespace zrtest {

namespace {

/// Empties every data table of the shared archive: each loader replaces its table with the rows
/// it is given, and an empty array has none.
void emptyTables(CArchiveUtil& archive)
{
    const zen::Json none = zen::Json::array();
    using Loader = void (CArchiveUtil::*)(const zen::Json*);
    for (Loader loader : {&CArchiveUtil::loadAttributeRestrictionFromJson, &CArchiveUtil::loadStageDataFromJson,
                          &CArchiveUtil::loadMonsterDataFromJson, &CArchiveUtil::loadMonsterWaveDataFromJson,
                          &CArchiveUtil::loadBossDataFromJson, &CArchiveUtil::loadBossAttackDataFromJson,
                          &CArchiveUtil::loadBossRankDataFromJson, &CArchiveUtil::loadArticleDataFromJson,
                          &CArchiveUtil::loadActorExpDataFromJson, &CArchiveUtil::loadPetExpDataFromJson,
                          &CArchiveUtil::loadAdvanceDataFromJson, &CArchiveUtil::loadPetTypeDataFromJson,
                          &CArchiveUtil::loadPetGenDataFromJson, &CArchiveUtil::loadShopDataFromJson,
                          &CArchiveUtil::loadPetIntroducesFromJson, &CArchiveUtil::loadBulletAttrIntroducesFromJson,
                          &CArchiveUtil::loadPetTypeIntroducesFromJson}) {
        (archive.*loader)(&none);
    }
    CArchiveUtil::GlobalConfig = GlobalConfigData{};
}

} // namespace

GlobalGuard::GlobalGuard()
{
    resetAll();
}

GlobalGuard::~GlobalGuard()
{
    resetAll();
}

void GlobalGuard::resetAll()
{
    // A charge left open would keep its overlay and its callback into the next test.
    CPlatformUtil::sharedInstance()->purchaseFinished(-1, false);
    // Scenes first: their nodes still reach the run, the audio and the notification centre as
    // they are taken down.
    zen::Director::getInstance()->reset();
    if (CObjectManager::hasSharedManager())
        CObjectManager::purgeObjectManager();
    zen::AutoreleasePool::instance().drain();
    CSceneManager::sharedManager()->restoreDefaults();
    CPowerSchedule::purgeSchedule();
    zen::NotificationCenter::getInstance()->clear();
    // The bridge keeps the piece it played last; forget it so tests do not leak music.
    CPlatformUtil::sharedInstance()->stopBackground();
    CPlatformUtil::sharedInstance()->setHostServices(nullptr);
    zen::AudioEngine::setInstance(nullptr);

    zen::AnimationCache::instance().removeAll();
    zen::SpriteFrameCache::instance().removeAll();
    zen::SkeletonCache::instance().clear();
    zen::ParticleConfigCache::instance().clear();
    zen::TextureCache::instance().removeAllTextures();
    zen::TextureCache::instance().setDecodesInBackground(false);
    zen::ImageDecodeQueue::instance().setDecodesAhead(true);
    zen::ImageDecodeQueue::instance().holdLater(false);
    zen::TextRasterizer::instance().closeFonts();
    zen::AutoreleasePool::instance().drain();

    CArchiveUtil& archive = *CArchiveUtil::sharedArchive();
    archive.restoreArchive();
    emptyTables(archive);
    ArchiveCrypto::setArchiveKey(ArchiveCrypto::defaultArchiveKey());
    seedRandom(1);
    CDisplay::init();

    zen::FileUtils& files = zen::FileUtils::instance();
    files.setAssetRoot("");
    files.clearSearchPaths();
    files.setWritablePath("");
    zen::setClockSource(nullptr);
    zen::setLogSink(nullptr);
}

} // namespace zrtest
