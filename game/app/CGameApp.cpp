#include "game/app/CGameApp.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "game/app/CBaseScene.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/app/CStringSet.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/CPowerSchedule.h"
#include "game/data/CRunTableCheck.h"
#include "game/platform/CPlatformUtil.h"

CGameApp::~CGameApp()
{
    CPowerSchedule::purgeSchedule();
}

void CGameApp::step(const char* name)
{
    if (m_fnStepObserver)
        m_fnStepObserver(name);
}

bool CGameApp::applicationDidFinishLaunching()
{
    zen::Director* director = zen::Director::getInstance();

    if (m_pRenderer)
        director->setRenderer(m_pRenderer);
    step("view");

    // The first screen's big pictures decode on worker threads from here on, while the tables load
    // and the screen is built: first those that need nothing of the player's archive.
    CSceneManager* scenes = CSceneManager::sharedManager();
    scenes->prefetchFirstPictures(m_eFirstScene, false);

    CPlatformUtil::sharedInstance()->loadChannel();
    step("channel");

    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, zen::ResolutionPolicy::FixedWidth);
    step("design_resolution");

    // The engine draws no frame-rate overlay, so only the interval is set here.
    director->setAnimationInterval(kFrameInterval);
    step("frame_interval");

    CDisplay::init();
    step("display");

    CStringSet::sharedInstance()->loadTranslateFile();
    step("strings");

    // Each loader skips a missing or unreadable file and leaves its table empty.
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    archive->loadUserConfig();
    archive->loadPetIntroduces();
    archive->loadActorExpData();
    archive->loadPetExpData();
    archive->loadArchive();
    // The archive has said which hero flies.
    scenes->prefetchFirstPictures(m_eFirstScene);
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
    archive->loadShopData();
    archive->loadBulletAttrIntroduces();
    archive->loadPetTypeIntroduces();
    // An empty table is no error to the loaders; the run must hear of it, so it is said here once.
    m_bRunTablesComplete = CRunTableCheck::report(*archive);
    step("archive");

    CPlatformUtil::sharedInstance()->loadSound();
    step("sounds");

    CPowerSchedule::sharedSchedule()->start();
    step("power");

    CSceneManager::sharedManager()->runSceneByTag(m_eFirstScene, true);
    step("first_scene");

    m_bLaunched = true;
    return true;
}

void CGameApp::applicationDidEnterBackground()
{
    // Only a screen's scene has a main layer to pause; the intermediate scene has none.
    if (auto* scene = dynamic_cast<CBaseScene*>(zen::Director::getInstance()->getRunningScene()))
        scene->onPause();
    zen::AudioEngine::instance().pauseBackgroundMusic();
}

void CGameApp::applicationWillEnterForeground()
{
    zen::AudioEngine::instance().resumeBackgroundMusic();
    zen::Scene* running = zen::Director::getInstance()->getRunningScene();
    if (!running)
        return;
    if (auto* scene = dynamic_cast<CBaseScene*>(running))
        scene->onResume();
    CPowerSchedule::sharedSchedule()->resumeToForeground();
}
