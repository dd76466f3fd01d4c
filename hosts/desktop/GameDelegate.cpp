#include "hosts/desktop/GameDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioEngine.h"
#include "engine/base/Log.h"
#include "game/app/CSceneManager.h"
#include "game/platform/CPlatformUtil.h"
#include "game/qa/CAutoPilot.h"
#include "game/scene/CSteerInput.h"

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
    return m_obApp.applicationDidFinishLaunching();
}

void GameDelegate::applicationDidEnterBackground()
{
    m_obApp.applicationDidEnterBackground();
}

void GameDelegate::applicationWillEnterForeground()
{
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
