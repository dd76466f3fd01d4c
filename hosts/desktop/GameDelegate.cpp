#include "hosts/desktop/GameDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/app/CSceneManager.h"
#include "game/platform/CPlatformUtil.h"
#include "game/qa/CAutoPilot.h"
#include "game/qa/CAutoPilotClosing.h"
#include "game/qa/CMenuWalker.h"
#include "game/qa/CTextureReport.h"
#include "game/scene/CSteerInput.h"

namespace {

// The QA modes: a bot plays or walks the game and reports what it saw.
bool qaMode(const zen::HostArguments& args)
{
    return args.has("autoplay") || args.has("autoplay-menus");
}

bool confirmAnswer(const zen::HostArguments& args)
{
    const std::string answer = args.get("confirm", "no");
    if (answer != "yes" && answer != "no")
        zen::log("--confirm takes yes or no; answering no.");
    return answer == "yes";
}

} // namespace

GameDelegate::GameDelegate(const zen::HostArguments& args)
    : m_obArgs(args), m_obServices(args.headless(), confirmAnswer(args))
{
}

GameDelegate::~GameDelegate()
{
    CSceneManager::sharedManager()->setBuildFailureObserver(nullptr);
    CTextureReport::uninstall();
    CPlatformUtil::sharedInstance()->setHostServices(nullptr);
    if (m_pAudio)
        zen::AudioEngine::setInstance(nullptr);
}

bool GameDelegate::applicationDidFinishLaunching()
{
    if (m_obArgs.has("scene")) {
        SceneTag tag = SCENE_NONE;
        if (!CSceneManager::tagForName(m_obArgs.get("scene"), tag)) {
            zen::log("There is no scene named \"%s\" (try splash, entrance, story, hub, game, closing, ready).",
                     m_obArgs.get("scene").c_str());
            return false;
        }
        m_obApp.setFirstScene(tag);
    }
    // Headless runs are for tests and QA: silent, without touching the sound device.
    if (!m_obArgs.headless()) {
        m_pAudio = std::make_unique<zen::SdlAudioEngine>();
        zen::AudioEngine::setInstance(m_pAudio.get());
    }
    CPlatformUtil::sharedInstance()->setHostServices(&m_obServices);
    m_obServices.install();
    // A screen that cannot be built (the hero could not be created, a picture is missing) is a
    // failure of the whole program; a QA run stops at once rather than wait on a run that never comes.
    const bool qa = qaMode(m_obArgs);
    CSceneManager::sharedManager()->setBuildFailureObserver([this, qa](SceneTag tag) {
        ++m_nFailedScreens;
        if (qa) {
            const std::string name = CSceneManager::nameForTag(tag);
            zen::log("The QA run stops: the screen %s could not be built.",
                     name.empty() ? std::to_string(tag).c_str() : name.c_str());
            zen::Director::getInstance()->end();
        }
    });
    // QA: --autoplay plays the run with the built-in bot (--seed S, --frames N, --summary);
    // --autoplay-menus (or --autoplay --menus) walks every screen by tapping instead.
    if (!CAutoPilot::installFromFlags(m_obArgs.all()))
        return false;
    // --texture-report prints what each screen's textures cost.
    if (!CTextureReport::installFromFlags(m_obArgs.all()))
        return false;
    // --record FILE keeps every input of the session; --replay FILE plays one back.
    if (!CReplaySession::installFromFlags(m_obArgs.all(), this))
        return false;
    if (CReplaySession* replay = CReplaySession::getInstalled();
        replay && replay->getMode() == CReplaySession::MODE_REPLAY) {
        SceneTag tag = SCENE_NONE;
        if (!replay->getFile().firstScene.empty() && CSceneManager::tagForName(replay->getFile().firstScene, tag))
            m_obApp.setFirstScene(tag);
    }
    if (!m_obApp.applicationDidFinishLaunching())
        return false;
    // A QA run on missing tables would report on a game that is not the one shipped.
    if (qa && !m_obApp.hasRunTables()) {
        zen::log("A QA run needs every run table; it does not start.");
        return false;
    }
    return true;
}

int GameDelegate::applicationWillExit(bool framesRanOut)
{
    int code = m_nFailedScreens > 0 ? 1 : 0;
    if (CAutoPilotClosing* check = CAutoPilotClosing::getInstalled()) {
        // Its summary is printed also when the frames ran out first, saying it did not get there.
        check->giveUp();
        if (!check->reachedClosing())
            code = 1;
    }
    if (CMenuWalker* walker = CMenuWalker::getInstalled()) {
        if (!walker->isFinished())
            zen::log(framesRanOut ? "The menu walk ran out of frames before its end."
                                  : "The menu walk was stopped before its end.");
        if (!walker->isFinished() || walker->hasFailed())
            code = 1;
    }
    return code;
}

void GameDelegate::applicationDidEnterBackground()
{
    if (CReplaySession::blocksLiveInput())
        return;
    CReplaySession::noteLifecycle(true);
    m_obApp.applicationDidEnterBackground();
}

void GameDelegate::applicationWillEnterForeground()
{
    if (CReplaySession::blocksLiveInput())
        return;
    CReplaySession::noteLifecycle(false);
    m_obApp.applicationWillEnterForeground();
}

void GameDelegate::applicationDidLoseFocus()
{
    CSteerInput::sharedInput()->pauseRun();
}

void GameDelegate::steer(float axis)
{
    if (axis != 0.f)
        CSteerInput::sharedInput()->steer(axis);
}

void GameDelegate::command(zen::HostCommand what)
{
    CSteerInput* input = CSteerInput::sharedInput();
    switch (what) {
    case zen::HostCommand::Skill:
        input->fireSkill();
        break;
    case zen::HostCommand::SlowTime:
        input->slowTime();
        break;
    case zen::HostCommand::Pause:
        input->pauseRun();
        break;
    }
}

bool GameDelegate::takeBackKey()
{
    return m_obServices.takeBackKey();
}

void GameDelegate::replayLifecycle(bool background)
{
    if (background)
        m_obApp.applicationDidEnterBackground();
    else
        m_obApp.applicationWillEnterForeground();
}

void GameDelegate::replayRewardOffer()
{
    m_obServices.offerRewardVideo();
}
