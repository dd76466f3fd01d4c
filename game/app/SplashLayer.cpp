/*
 * Shows a logo on a white backdrop at start-up and leaves the screen through a single callback.
 * init() builds the nodes and hangs a timed sequence on the logo or, when the image cannot be
 * loaded, on the layer itself. Both sequences end in finishCallback(), which counts the launch,
 * saves the archive and changes the scene.
 */
#include "game/app/SplashLayer.h"

#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"

SplashLayer* SplashLayer::create()
{
    return zen::createObject<SplashLayer>();
}

bool SplashLayer::init()
{
    if (!CBaseLayer::init())
        return false;

    zen::LayerColor* white = zen::LayerColor::create(zen::Color4B{255, 255, 255, 255}, CDisplay::width,
                                                     CDisplay::height);
    if (white) {
        white->setPosition(CDisplay::left, CDisplay::bottom);
        addChild(white);
    }

    zen::Sprite* logo = zen::Sprite::create("logo.png");
    if (!logo) {
        // Without the logo the screen still lasts as long and still moves on.
        zen::log("The splash logo is missing, showing the splash without it.");
        // The 3.0 s equal the logo's 0.3 + 2.4 + 0.3 s.
        runAction(zen::Sequence::create(zen::DelayTime::create(3.0f),
                                        zen::CallFuncN::create(this, &SplashLayer::finishCallback)));
        return true;
    }
    logo->setPosition(CDisplay::cx, CDisplay::cy);
    // Fully transparent first, so the logo cannot flash up before the fade-in begins.
    logo->setOpacity(0);
    addChild(logo);
    logo->runAction(zen::Sequence::create(zen::FadeIn::create(0.3f), zen::DelayTime::create(2.4f),
                                          zen::FadeOut::create(0.3f),
                                          zen::CallFuncN::create(this, &SplashLayer::finishCallback)));
    return true;
}

void SplashLayer::finishCallback(zen::Node*)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    archive->setLaunchTime(archive->getLaunchTime() + 1);
    // Saved after the count is raised, so the file includes this launch.
    archive->saveArchive();
    CSceneManager::sharedManager()->runSceneByTag(SCENE_ENTRANCE, true);
}
