#include "hosts/desktop/GameDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioEngine.h"
#include "engine/base/Log.h"
#include "game/app/CSceneManager.h"
#include "game/platform/CPlatformUtil.h"
#include "game/qa/CAutoPilot.h"

namespace {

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
    // QA: --autoplay plays the run with the built-in bot (--seed S, --frames N, --summary);
    // --autoplay-menus (or --autoplay --menus) walks every screen by tapping instead.
    if (!CAutoPilot::installFromFlags(m_obArgs.all()))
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
    return m_obApp.applicationDidFinishLaunching();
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
