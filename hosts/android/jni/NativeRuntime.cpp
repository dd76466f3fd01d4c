#include "NativeRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "game/app/CGameApp.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"

namespace {

constexpr std::size_t kLogLines = 64;

// Counts what the host's diagnostics ask about: notifications posted and charge callbacks.
class Probe : public zen::Ref {
public:
    Probe()
    {
        zen::NotificationCenter* center = zen::NotificationCenter::getInstance();
        center->addObserver(this, &Probe::onReward, "reward_video_done");
        center->addObserver(this, &Probe::onForeground, "event_come_to_foreground");
        center->addObserver(this, &Probe::onVideo, "video_done");
    }
    ~Probe() override { zen::NotificationCenter::getInstance()->removeAllObservers(this); }
    void onReward(zen::Ref*) { ++rewards; }
    void onForeground(zen::Ref*) { ++foregrounds; }
    void onVideo(zen::Ref* object)
    {
        auto* name = dynamic_cast<zen::String*>(object);
        lastVideo = name ? name->str() : std::string();
    }
    void onCharged() { ++charges; }

    int rewards = 0;
    int foregrounds = 0;
    int charges = 0;
    std::string lastVideo;
};

Probe* probeOf(const zen::RefPtr<zen::Ref>& p)
{
    return static_cast<Probe*>(p.get());
}

} // namespace

NativeRuntime& NativeRuntime::instance()
{
    static NativeRuntime runtime;
    return runtime;
}

NativeRuntime::NativeRuntime()
{
    Probe* probe = new Probe();
    m_pProbe = probe;
    probe->release();
}

NativeRuntime::~NativeRuntime() = default;

void NativeRuntime::setPaths(const std::string& assets, const std::string& writable)
{
    zen::FileUtils& files = zen::FileUtils::instance();
    files.setAssetRoot(assets);
    if (!writable.empty() && !files.setWritablePath(writable))
        zen::log("Cannot use the host's writable folder.");
}

void NativeRuntime::rendererInit(int width, int height)
{
    zen::Director* director = zen::Director::getInstance();
    if (m_pApp) {
        // The surface was recreated while the process lived. Textures keep their pixels in
        // memory and the renderer uploads them again on first use, so only the event is left.
        zen::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
        return;
    }
    if (width > 0 && height > 0)
        director->setFrameSize(zen::Size{static_cast<float>(width), static_cast<float>(height)});
    // This build draws nothing: the game runs headless behind the host's surface.
    m_pRenderer = std::make_unique<zen::NullRenderer>();
    CPlatformUtil::sharedInstance()->setHostServices(&m_obHost);
    m_pApp = std::make_unique<CGameApp>();
    m_pApp->setRenderer(m_pRenderer.get());
    ++m_nLaunches;
    m_pApp->applicationDidFinishLaunching();
}

void NativeRuntime::render()
{
    if (!m_pApp)
        return;
    zen::Director* director = zen::Director::getInstance();
    director->stepFrame(static_cast<float>(director->getAnimationInterval()));
}

void NativeRuntime::pause()
{
    if (m_pApp)
        m_pApp->applicationDidEnterBackground();
}

void NativeRuntime::resume()
{
    if (m_pApp)
        m_pApp->applicationWillEnterForeground();
}

void NativeRuntime::keyBack()
{
    if (m_pApp)
        zen::Director::getInstance()->getKeypadDispatcher()->keyBackClicked();
}

void NativeRuntime::recordLog(const std::string& line)
{
    m_dqLog.push_back(line);
    while (m_dqLog.size() > kLogLines)
        m_dqLog.pop_front();
}

std::string NativeRuntime::query(const std::string& name)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    zen::Director* director = zen::Director::getInstance();
    Probe* probe = probeOf(m_pProbe);
    if (name == "launches")
        return std::to_string(m_nLaunches);
    if (name == "diamond")
        return std::to_string(archive->getDiamond());
    if (name == "charge_state")
        return std::to_string(archive->getChargeState());
    if (name == "launch_time")
        return std::to_string(archive->getLaunchTime());
    if (name == "bgm_open")
        return archive->getBgmOpen() ? "1" : "0";
    if (name == "sound_open")
        return archive->getSoundOpen() ? "1" : "0";
    if (name == "scene")
        return std::to_string(static_cast<int>(CSceneManager::sharedManager()->getCurrentSceneTag()));
    if (name == "animating")
        return director->isAnimating() ? "1" : "0";
    if (name == "end_requested")
        return director->isEndRequested() ? "1" : "0";
    if (name == "frame_size")
        return std::to_string(static_cast<int>(director->getFrameSize().width)) + "x" +
               std::to_string(static_cast<int>(director->getFrameSize().height));
    if (name == "purchasing")
        return CPlatformUtil::sharedInstance()->isPurchasing() ? "1" : "0";
    if (name == "reward_videos")
        return std::to_string(probe->rewards);
    if (name == "foreground_events")
        return std::to_string(probe->foregrounds);
    if (name == "last_video")
        return probe->lastVideo;
    if (name == "charge_callbacks")
        return std::to_string(probe->charges);
    if (name == "log") {
        std::string out;
        for (const std::string& line : m_dqLog)
            out += line + "\n";
        return out;
    }
    return std::string();
}

std::string NativeRuntime::command(const std::string& line)
{
    std::istringstream in(line);
    std::string verb, arg;
    in >> verb;
    std::getline(in >> std::ws, arg);
    CPlatformUtil* bridge = CPlatformUtil::sharedInstance();
    if (verb == "purchase") {
        bridge->purchaseProps(std::atoi(arg.c_str()), m_pProbe.get(), zen::toSelCallFunc(&Probe::onCharged));
        return "ok";
    }
    if (verb == "price")
        return bridge->getHuaweiPrice(std::atoi(arg.c_str()));
    if (verb == "device_id")
        return bridge->getDeviceId();
    if (verb == "vibrate") {
        bridge->vibrat();
        return "ok";
    }
    if (verb == "exit_warning") {
        bridge->showExitWarning();
        return "ok";
    }
    if (verb == "play_video") {
        bridge->playVideo(arg.c_str());
        return "ok";
    }
    if (verb == "scene") {
        SceneTag tag = SCENE_NONE;
        if (!CSceneManager::tagForName(arg, tag))
            return "unknown scene";
        CSceneManager::sharedManager()->runSceneByTag(tag, true);
        return "ok";
    }
    if (verb == "clear_log") {
        m_dqLog.clear();
        return "ok";
    }
    return "unknown command";
}
