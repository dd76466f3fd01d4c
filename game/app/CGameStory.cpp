/*
 * Plays one video and moves on when a notification naming that video arrives; the constructor and
 * destructor pair the observer's registration and removal.
 */
#include "game/app/CGameStory.h"

#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "game/app/CSceneManager.h"
#include "game/platform/CPlatformUtil.h"

CGameStory* CGameStory::create()
{
    return zen::createObject<CGameStory>();
}

CGameStory::CGameStory()
{
    zen::NotificationCenter::getInstance()->addObserver(this, &CGameStory::storyDone, "video_done");
}

CGameStory::~CGameStory()
{
    // The centre must not keep a pointer to a destroyed layer.
    zen::NotificationCenter::getInstance()->removeObserver(this, "video_done");
}

bool CGameStory::init()
{
    return CBaseLayer::init();
}

void CGameStory::onEnterTransitionDidFinish()
{
    CBaseLayer::onEnterTransitionDidFinish();
    scheduleOnce(&CGameStory::enterFinished, 0.f);
}

void CGameStory::enterFinished(float)
{
    CPlatformUtil* bridge = CPlatformUtil::sharedInstance();
    // Stopped first, so the music does not play over the video.
    bridge->stopBackground();
    bridge->playVideo(kStoryVideo);
}

void CGameStory::storyDone(zen::Ref* object)
{
    auto* name = dynamic_cast<zen::String*>(object);
    // A null object, one that is no string, or another video's name leaves the screen unchanged.
    if (!name || !name->isEqual(kStoryVideo))
        return;
    CSceneManager::sharedManager()->runSceneWithTransitionByTag(SCENE_RANK_LIST, true);
}
