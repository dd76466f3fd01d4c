#include "game/scene/CGameLayer.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/GameRandom.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/CBoss.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPhysicsWorld.h"
#include "game/run/CPlayer.h"
#include "game/scene/CBackStaticLayer.h"
#include "game/scene/CBackground.h"
#include "game/scene/CControlLayer.h"
#include "game/scene/CDisplayLayer.h"
#include "game/scene/CFrontStaticLayer.h"
#include "game/scene/CHudLayer.h"
#include "game/scene/CPauseLayer.h"
#include "game/scene/CPropsPromptLayer.h"
#include "game/scene/CReviveLayer.h"
#include "game/ui/CBackClosable.h"

std::vector<std::string> CGameLayer::firstPictures(bool archiveRead)
{
    // The backdrop's set is drawn from the clock's second when the layer is built; the guess made
    // now is right unless the second turns in between, and a wrong one only costs a decode.
    const int set = CBackground::predictPictureSet();
    std::vector<std::string> pictures = {CBackground::pictureName(set, 0), CBackground::pictureName(set, 1)};
    if (!archiveRead)
        return pictures;
    const ActorType hero = CArchiveUtil::sharedArchive()->getSelectActor();
    pictures.push_back(zen::SpriteFrameCache::instance().sheetPicture(CPlayer::sheetName(hero)));
    for (std::string& picture : CHudLayer::firstPictures())
        pictures.push_back(std::move(picture));
    return pictures;
}

CGameLayer* CGameLayer::create()
{
    return zen::createObject<CGameLayer>();
}

CGameLayer::~CGameLayer()
{
    // Leaving the game scene ends the run for good: the next visit builds a fresh manager.
    if (CObjectManager::hasSharedManager()) {
        CObjectManager::sharedManager()->unloadResouce();
        CObjectManager::purgeObjectManager();
    }
    if (m_pPauseLayer)
        m_pPauseLayer->release();
    if (m_pPropsLayer)
        m_pPropsLayer->release();
    if (m_pReviveLayer)
        m_pReviveLayer->release();
}

bool CGameLayer::init()
{
    if (!CBaseLayer::init())
        return false;

    seedRandomWithTime();

    // The run's pictures decode on worker threads while its layers are built; a frame that draws
    // one waits only for that one. Most of them are not drawn in the first frame.
    struct BackgroundDecoding {
        zen::TextureCache& cache = zen::TextureCache::instance();
        bool was = cache.decodesInBackground();
        BackgroundDecoding() { cache.setDecodesInBackground(true); }
        ~BackgroundDecoding() { cache.setDecodesInBackground(was); }
    } backgroundDecoding;

    CObjectManager* manager = CObjectManager::sharedManager();
    manager->loadResource();

    m_pBackground = CBackground::create();
    if (!m_pBackground)
        return false;
    addChild(m_pBackground, kBackgroundZ);

    m_pPhysicsWorld = CPhysicsWorld::create();
    if (!m_pPhysicsWorld)
        return false;
    addChild(m_pPhysicsWorld, kPhysicsZ);

    m_pDisplay = CDisplayLayer::create();
    if (!m_pDisplay)
        return false;
    addChild(m_pDisplay, kDisplayZ);
    m_pBackStaticLayer = CBackStaticLayer::create();
    if (!m_pBackStaticLayer)
        return false;
    addChild(m_pBackStaticLayer, kBackStaticZ);
    m_pFrontStaticLayer = CFrontStaticLayer::create();
    if (!m_pFrontStaticLayer)
        return false;
    addChild(m_pFrontStaticLayer, kFrontStaticZ);

    m_pControlLayer = CControlLayer::create();
    if (!m_pControlLayer)
        return false;
    addChild(m_pControlLayer, kControlZ);

    if (!manager->getGameLayer())
        manager->setGameLayer(this);
    if (!manager->createPlayer()) {
        zen::log("The hero of the run could not be created.");
        return false;
    }

    m_pHudLayer = CHudLayer::create();
    if (!m_pHudLayer)
        return false;
    m_pPropsLayer = CPropsPromptLayer::create();
    if (!m_pPropsLayer)
        return false;
    // The offers sit on the scene (entered in onEnter) like the HUD, or its prompts would draw
    // over them; this layer keeps them meanwhile.
    m_pPropsLayer->setVisible(false);
    m_pPropsLayer->retain();
    // The pause menu sits on the scene (entered in onEnter); this layer keeps it meanwhile.
    m_pPauseLayer = CPauseLayer::create();
    if (!m_pPauseLayer)
        return false;
    m_pPauseLayer->setVisible(false);
    m_pPauseLayer->retain();
    m_pReviveLayer = CReviveLayer::create();
    if (!m_pReviveLayer)
        return false;
    m_pReviveLayer->setVisible(false);
    m_pReviveLayer->retain();

    const char* music = lrand48() % 2 == 0 ? "bgm/fight1.ogg" : "bgm/fight2.ogg";
    CPlatformUtil::sharedInstance()->playBackground(music, true);

    manager->reset();
    scheduleUpdate();
    return true;
}

float CGameLayer::getStepInterval() const
{
    const double interval = zen::Director::getInstance()->getAnimationInterval();
    return static_cast<float>(interval) * CObjectManager::sharedManager()->getTimeScale();
}

void CGameLayer::update(float)
{
    if (m_bPauseAll)
        return;
    // The run advances by the configured interval, never by the measured frame time, so the
    // same touches give the same run whatever the real frame rate.
    const float dt = getStepInterval();
    CObjectManager* manager = CObjectManager::sharedManager();
    if (m_pPhysicsWorld)
        m_pPhysicsWorld->updateWorld(dt);
    manager->step(dt);
    CPlayer* player = manager->getPlayer();
    if (m_pBackground && player)
        m_pBackground->moveVertical(static_cast<float>(player->getDistDelta()));
    if (m_pBackStaticLayer)
        m_pBackStaticLayer->step(dt);
    if (m_pFrontStaticLayer)
        m_pFrontStaticLayer->step(dt);
    if (m_pHudLayer)
        m_pHudLayer->step(dt);
}

void CGameLayer::freezeRun(bool freeze)
{
    CPlayer* player = CObjectManager::sharedManager()->getPlayer();
    if (freeze) {
        pauseSchedulerAndActions();
        if (player)
            player->pauseSchedulerAndActions();
    } else {
        resumeSchedulerAndActions();
        if (player)
            player->resumeSchedulerAndActions();
    }
    holdBoss(freeze);
}

void CGameLayer::holdBoss(bool hold)
{
    // The boss's wait, attack rounds and dying time are timers of its own, not steps of the run:
    // without this they would run on behind a frozen run.
    // A boss that has left the display is held by its exit already and must stay so.
    CBoss* boss = CObjectManager::sharedManager()->getBoss();
    if (!boss || !boss->isRunning())
        return;
    if (hold)
        boss->pauseSchedulerAndActions();
    else
        boss->resumeSchedulerAndActions();
}

void CGameLayer::pauseStaticLayers(bool pause)
{
    if (pause) {
        if (m_pBackStaticLayer)
            m_pBackStaticLayer->onPause();
        if (m_pFrontStaticLayer)
            m_pFrontStaticLayer->onPause();
    } else {
        if (m_pBackStaticLayer)
            m_pBackStaticLayer->onResume();
        if (m_pFrontStaticLayer)
            m_pFrontStaticLayer->onResume();
    }
}

void CGameLayer::pause()
{
    // A run frozen for another reason (opening, last life, revive) only loses its sound.
    if (!m_bPauseAll) {
        m_bPauseAll = true;
        m_bUserPaused = true;
        freezeRun(true);
        pauseStaticLayers(true);
        if (m_pPauseLayer)
            m_pPauseLayer->show();
    }
    CPlatformUtil::sharedInstance()->pauseSound();
}

void CGameLayer::resume()
{
    m_bPauseAll = false;
    m_bUserPaused = false;
    freezeRun(false);
    pauseStaticLayers(false);
    if (m_pHudLayer)
        m_pHudLayer->resume();
    CPlatformUtil::sharedInstance()->resumeSound();
}

void CGameLayer::togglePause()
{
    // Without a pause menu there is no continue button: a second press continues the run.
    if (m_bUserPaused && !m_pPauseLayer)
        resume();
    else
        pause();
}

void CGameLayer::gameOverChoose()
{
    m_bPauseAll = true;
    m_bUserPaused = false;
    // The hero's hit and death animations go on; the boss waits with the rest of the run.
    holdBoss(true);
    if (m_pPropsLayer) {
        m_pPropsLayer->showEndProps();
        return;
    }
    // Without the prop offer there is no rescue to offer: the hero goes straight to its
    // death, which resumes the run while it explodes and then calls gameOver.
    if (CPlayer* player = CObjectManager::sharedManager()->getPlayer())
        player->runDieAnimation(0.f);
}

void CGameLayer::gameOverResume()
{
    m_bPauseAll = false;
    m_bUserPaused = false;
    freezeRun(false);
    pauseStaticLayers(false);
    CPlatformUtil::sharedInstance()->resumeSound();
}

void CGameLayer::gameOver()
{
    m_bPauseAll = true;
    m_bUserPaused = false;
    freezeRun(true);
    CPlatformUtil::sharedInstance()->vibrat();
    pauseStaticLayers(true);
    if (m_pReviveLayer) {
        m_pReviveLayer->show();
        return;
    }
    // Without the revive offer the run ends at once: the closing scene replaces this one.
    // Writing the run's results and records is that offer's end of run, so none are written here.
    CSceneManager::sharedManager()->runSceneByTag(SCENE_CLOSING, true);
}

void CGameLayer::keyBackClicked()
{
    // A purchase screen over the revive offer closes first; the run stays as it is.
    if (CBackClosable::takeBackKey())
        return;
    togglePause();
}

void CGameLayer::onResume()
{
    CBaseLayer::onResume();
    pause();
}

void CGameLayer::onEnter()
{
    CBaseLayer::onEnter();
    zen::Node* parent = getParent();
    if (parent && m_pHudLayer && !m_pHudLayer->getParent())
        parent->addChild(m_pHudLayer.get(), kHudZ);
    if (parent && m_pHudLayer && m_pPauseLayer && !m_pPauseLayer->getParent())
        parent->addChild(m_pPauseLayer, kPauseZ);
    if (parent && m_pPropsLayer && !m_pPropsLayer->getParent())
        parent->addChild(m_pPropsLayer, kPropsZ);
    if (parent && m_pReviveLayer && !m_pReviveLayer->getParent())
        parent->addChild(m_pReviveLayer, kReviveZ);
}

void CGameLayer::onEnterTransitionDidFinish()
{
    CBaseLayer::onEnterTransitionDidFinish();
    m_bPauseAll = false;
    if (m_pPropsLayer)
        m_pPropsLayer->showStartProps();
}

void CGameLayer::onExit()
{
    if (m_pHudLayer) {
        m_pHudLayer->removeFromParent();
        // Kept whole (its lights keep their animation) in case the scene comes back.
        if (m_pPauseLayer)
            m_pPauseLayer->removeFromParentAndCleanup(false);
    }
    if (m_pPropsLayer)
        m_pPropsLayer->removeFromParentAndCleanup(false);
    if (m_pReviveLayer)
        m_pReviveLayer->removeFromParentAndCleanup(false);
    CBaseLayer::onExit();
}
