/*
 * Runs the game behind the Android host's callbacks: a single runtime owns the application, the
 * renderer and the Java services, and passes surface, frame, touch, key and lifecycle events on to
 * the director and its dispatchers. The first rendererInit() builds and launches the game; until
 * then frames, touches and keys are dropped, and later calls only take the size and restore
 * drawing. Two probes created with the runtime gather events that query() reports as text, while
 * command() triggers actions whose effects can then be queried. setPaths() comes before the first
 * rendererInit().
 */
#include "NativeRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/NullRenderer.h"
#if defined(ZR_HAVE_GL_RENDERER)
#include "engine/render/GlRenderer.h"
#endif
#include "game/app/CGameApp.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "InputProbe.h"

namespace {

constexpr std::size_t kLogLines = 64;

// Counts what the host's diagnostics ask about: notifications posted and charge callbacks.
class Probe : public zen::Ref {
public:
    // NativeRuntime's constructor makes the probe, so counting starts with the first instance()
    // call and covers the game's launch.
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
        // A null object, or one that is no zen::String, gives a null name, and lastVideo becomes
        // empty instead of keeping the previous video.
        auto* name = dynamic_cast<zen::String*>(object);
        lastVideo = name ? name->str() : std::string();
    }
    void onCharged() { ++charges; }

    int rewards = 0;
    int foregrounds = 0;
    int charges = 0;
    std::string lastVideo;
};

// The cast is unchecked: it holds because the runtime's constructor puts a Probe into m_pProbe and
// nothing here replaces it. The member is typed zen::Ref because Probe is local to this source.
Probe* probeOf(const zen::RefPtr<zen::Ref>& p)
{
    return static_cast<Probe*>(p.get());
}

// A renderer of type R, with its contextRecreated() as the hook when it has one.
template <class R>
NativeRuntime::SurfaceRenderer surfaceRendererOf()
{
    auto renderer = std::make_unique<R>();
    // The hook keeps a plain pointer. Moving the unique_ptr hands over ownership without moving
    // the object, so the pointer stays valid for as long as the renderer beside it in
    // SurfaceRenderer lives.
    R* raw = renderer.get();
    std::function<void()> recreated;
    if constexpr (requires(R & r) { r.contextRecreated(); })
        recreated = [raw] { raw->contextRecreated(); };
    else
        (void)raw;
    return {std::move(renderer), std::move(recreated)};
}

// The design point of a surface pixel, through the fixed-width policy.
zen::Vec2 toDesign(float x, float y)
{
    return zen::Director::getInstance()->convertFrameToDesign(zen::Vec2{x, y});
}

} // namespace

NativeRuntime::SurfaceRenderer NativeRuntime::makeSurfaceRenderer()
{
#if defined(ZR_HAVE_GL_RENDERER)
    // The host's GL thread has the surface's context current when the surface is created.
    return surfaceRendererOf<zen::GlRenderer>();
#else
    // Built without GLES 2: the game runs behind the host's surface and draws nothing.
    return surfaceRendererOf<zen::NullRenderer>();
#endif
}

NativeRuntime& NativeRuntime::instance()
{
    static NativeRuntime runtime;
    return runtime;
}

NativeRuntime::NativeRuntime()
{
    Probe* probe = new Probe();
    m_pProbe = probe;
    // The RefPtr holds a reference of its own, so the one from new is given up and m_pProbe alone
    // keeps the probe alive from the runtime's side.
    probe->release();
    InputProbe* input = new InputProbe();
    m_pInputProbe = input;
    input->release();
}

// Defined here, where CGameApp and InputProbe are complete types; the header only declares them,
// and destroying the smart pointers needs the full types.
NativeRuntime::~NativeRuntime() = default;

void NativeRuntime::setPaths(const std::string& assets, const std::string& writable)
{
    zen::FileUtils& files = zen::FileUtils::instance();
    files.setAssetRoot(assets);
    // An empty folder name leaves the current writable path alone, and a refused one is only
    // logged, so the launch can go on.
    if (!writable.empty() && !files.setWritablePath(writable))
        zen::log("Cannot use the host's writable folder.");
}

void NativeRuntime::rendererInit(int width, int height)
{
    if (m_pApp) {
        // The size goes first, so that the renderer rebuilds and the foreground event is posted
        // with the new frame size in place.
        surfaceChanged(width, height);
        contextRecreated();
        return;
    }
    // A size that is not positive is skipped but the launch still goes on; a later
    // surfaceChanged() can bring a usable one.
    if (width > 0 && height > 0)
        zen::Director::getInstance()->setFrameSize(zen::Size{static_cast<float>(width), static_cast<float>(height)});
    m_obRenderer = makeSurfaceRenderer();
    // The services, the application and its renderer are all in place before
    // applicationDidFinishLaunching(), so start-up code can already use them.
    CPlatformUtil::sharedInstance()->setHostServices(&m_obHost);
    m_pApp = std::make_unique<CGameApp>();
    m_pApp->setRenderer(m_obRenderer.renderer.get());
    // Counted on this path only, so it stays at 1 however often the GL context is recreated.
    ++m_nLaunches;
    m_pApp->applicationDidFinishLaunching();
}

void NativeRuntime::surfaceChanged(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // The director passes the new size on to the renderer with its design transform.
    zen::Director::getInstance()->setFrameSize(zen::Size{static_cast<float>(width), static_cast<float>(height)});
}

void NativeRuntime::contextRecreated()
{
    // Before launch there is nothing to restore: the first rendererInit makes everything afresh.
    if (!m_pApp)
        return;
    // Drawing state is rebuilt before the event is posted, so observers run after the renderer's
    // own restoring.
    if (m_obRenderer.contextRecreated)
        m_obRenderer.contextRecreated();
    zen::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
}

void NativeRuntime::render()
{
    if (!m_pApp)
        return;
    zen::Director* director = zen::Director::getInstance();
    // Each call advances the game by one nominal interval, not by measured time: at an interval of
    // 1/60 s, 30 calls move it on by half a second, however long they took.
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

void NativeRuntime::keyMenu()
{
    if (m_pApp)
        zen::Director::getInstance()->getKeypadDispatcher()->keyMenuClicked();
}

// Touches before launch have no screen to reach (and no frame size to convert with): dropped.
void NativeRuntime::touchBegan(int id, float x, float y)
{
    if (m_pApp)
        zen::Director::getInstance()->getTouchDispatcher()->touchBegan(id, toDesign(x, y));
}

void NativeRuntime::touchesMoved(const int* ids, const float* xs, const float* ys, int count)
{
    if (!m_pApp)
        return;
    zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
    for (int i = 0; i < count; ++i)
        touches->touchMoved(ids[i], toDesign(xs[i], ys[i]));
}

void NativeRuntime::touchEnded(int id, float x, float y)
{
    if (m_pApp)
        zen::Director::getInstance()->getTouchDispatcher()->touchEnded(id, toDesign(x, y));
}

void NativeRuntime::touchesCancelled(const int* ids, const float* xs, const float* ys, int count)
{
    if (!m_pApp)
        return;
    zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
    for (int i = 0; i < count; ++i)
        touches->touchCancelled(ids[i], toDesign(xs[i], ys[i]));
}

void NativeRuntime::recordLog(const std::string& line)
{
    m_dqLog.push_back(line);
    // With 64 lines held, the 65th pushes out the oldest.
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
    // Adding 0.5 before the cut rounds to the nearest whole number: a height of 1137.8 reads as
    // 1138. The frame size needs no rounding, as it is set from whole pixels.
    if (name == "visible_size")
        return std::to_string(static_cast<int>(director->getVisibleSize().width + 0.5f)) + "x" +
               std::to_string(static_cast<int>(director->getVisibleSize().height + 0.5f));
    if (name == "active_touches")
        return std::to_string(director->getTouchDispatcher()->activeTouchCount());
    if (name == "input")
        return m_pInputProbe->events();
    if (name == "renderer_frame") {
        const zen::Renderer* renderer = m_obRenderer.renderer.get();
        return renderer ? std::to_string(renderer->getFrameWidth()) + "x" + std::to_string(renderer->getFrameHeight())
                        : std::string();
    }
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
    // The rest of the line, inner spaces included, is the argument: "scene story" gives the verb
    // scene and the argument story. Without one, arg stays empty, which atoi() turns into index 0.
    std::getline(in >> std::ws, arg);
    CPlatformUtil* bridge = CPlatformUtil::sharedInstance();
    if (verb == "purchase") {
        // The answer says only that the request was passed on; a completed charge shows when
        // onCharged() raises the charge_callbacks value.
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
    if (verb == "watch_input") {
        // Clearing first limits the recorded input to this watch; unwatch_input stops without
        // clearing, so the events can still be queried afterwards.
        m_pInputProbe->clear();
        m_pInputProbe->start();
        return "ok";
    }
    if (verb == "unwatch_input") {
        m_pInputProbe->stop();
        return "ok";
    }
    if (verb == "clear_log") {
        m_dqLog.clear();
        return "ok";
    }
    return "unknown command";
}
