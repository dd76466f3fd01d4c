/*
 * Builds the title screen from stacked sprites and animates them with engine actions. Building
 * fails if the background, title or prompt cannot be created, while the hero is optional. Music
 * waits for the transition to end, and a touch hands control to the scene manager.
 */
#include "game/app/CEntranceLayer.h"

#include <climits>
#include <cstdio>

#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Sprite.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"

CEntranceLayer* CEntranceLayer::create()
{
    return zen::createObject<CEntranceLayer>();
}

bool CEntranceLayer::init()
{
    if (!CBaseLayer::init())
        return false;

    zen::Sprite* background = zen::Sprite::create("entrance/background.webp");
    if (!background)
        return false;
    background->setPosition(CDisplay::cx, CDisplay::cy);
    const float pictureHeight = background->getContentSize().height;
    // Guards the division. The scale fits the height only: a picture 480 high on a display 960
    // high gets scale 2, whatever its width.
    if (pictureHeight > 0.f)
        background->setScale(CDisplay::height / pictureHeight);
    addChild(background);

    showActor();

    zen::Sprite* title = zen::Sprite::create("entrance/title.webp");
    if (!title)
        return false;
    // A quarter of the height below the top: with bottom 0 and height 960, titleY is 720.
    const float titleY = CDisplay::top - 0.25f * CDisplay::height;
    title->setPosition(CDisplay::left, titleY);
    title->setOpacity(100);
    addChild(title, INT_MAX);
    // Both actions run together for 0.2 s, so the title reaches full opacity as its slide from the
    // left edge ends.
    title->runAction(
        zen::Spawn::create(zen::EaseBackOut::create(zen::MoveTo::create(0.2f, zen::Vec2{CDisplay::cx, titleY})),
                           zen::FadeTo::create(0.2f, 255)));

    zen::Sprite* press = zen::Sprite::create("comm/press.png");
    if (!press)
        return false;
    press->setPosition(CDisplay::cx, CDisplay::bottom + 0.25f * CDisplay::height);
    addChild(press, INT_MAX);
    // One blink cycle lasts 2.5 s: 1 s in, 0.5 s held, 1 s out.
    press->runAction(zen::RepeatForever::create(
        zen::Sequence::create(zen::FadeIn::create(1.0f), zen::DelayTime::create(0.5f), zen::FadeOut::create(1.0f))));
    m_pPress = press;

    setTouchEnabled(true);
    return true;
}

void CEntranceLayer::showActor()
{
    // The stored hero number counts from 0 but the picture names from 1, so hero 0 loads
    // actor1.webp.
    char name[64];
    std::snprintf(name, sizeof name, "entrance/actor%d.webp",
                  static_cast<int>(CArchiveUtil::sharedArchive()->getFirstActor()) + 1);
    zen::Sprite* actor = zen::Sprite::create(name);
    if (!actor)
        return;
    actor->setPosition(CDisplay::cx, CDisplay::cy - 0.2f * CDisplay::height);
    actor->setOpacity(0);
    addChild(actor);
    actor->runAction(zen::FadeIn::create(0.5f));
}

void CEntranceLayer::onEnterTransitionDidFinish()
{
    CBaseLayer::onEnterTransitionDidFinish();
    CPlatformUtil::sharedInstance()->playBackground("bgm/normal.ogg", true);
}

bool CEntranceLayer::onTouchBegan(zen::Touch*)
{
    // Recording puts this screen on the back stack, so going back from the hub can return here.
    CSceneManager::sharedManager()->runSceneByTag(SCENE_RANK_LIST, true);
    return true;
}

void CEntranceLayer::keyBackClicked()
{
    CPlatformUtil::sharedInstance()->showExitWarning();
}
