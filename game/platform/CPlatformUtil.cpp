#include "game/platform/CPlatformUtil.h"

#include <climits>
#include <iterator>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "game/app/CStringSet.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CHostServices.h"
#include "game/ui/CModalLayer.h"

namespace {

// The waiting overlay: a black veil over the whole visible screen that takes every touch before
// anything else, so nothing below reacts while the host charges. Its menu is empty: there is
// nothing to press until the host answers.
zen::Layer* makeChargingLayer()
{
    CModalLayer* layer = CModalLayer::createWithColor(zen::Color4B{0, 0, 0, 200});
    if (!layer)
        return nullptr;
    const zen::Size size = zen::Director::getInstance()->getVisibleSize();
    const zen::Vec2 origin = zen::Director::getInstance()->getVisibleOrigin();
    layer->changeWidthAndHeight(size.width, size.height);
    layer->setPosition(origin);
    layer->setModelMenu(zen::Menu::create());
    if (zen::LabelTrueType* label = zen::LabelTrueType::create("Charging...", "", 30.f)) {
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
        layer->addChild(label);
    }
    return layer;
}

// Effects every screen may play; preloaded once so the first use does not stall a frame.
const char* const kPreloadedEffects[] = {
    "sound/alert_big.ogg", "sound/explosion.ogg", "sound/fire_explo.ogg",      "sound/freeze.ogg",
    "sound/get_coin.ogg",  "sound/get_gem.ogg",   "sound/get_invincible.ogg",  "sound/get_item.ogg",
    "sound/thunder.ogg",   "sound/ui_button.ogg", "sound/ui_pet_level_up.ogg", "sound/ui_player_level_up.ogg",
};

} // namespace

CPlatformUtil::CPlatformUtil() = default;

CPlatformUtil::~CPlatformUtil() = default;

CPlatformUtil* CPlatformUtil::sharedInstance()
{
    static CPlatformUtil instance;
    return &instance;
}

void CPlatformUtil::setHostServices(CHostServices* services)
{
    m_pHostServices = services;
}

std::string CPlatformUtil::getDeviceId()
{
    if (!m_pHostServices) {
        // Without a host the id is the host's own failure value, so an archive saved
        // without a host still loads without one.
        zen::log("No host services installed, using an empty device id.");
        return std::string();
    }
    return m_pHostServices->getDeviceId();
}

bool CPlatformUtil::haveHost(const char* what) const
{
    if (m_pHostServices)
        return true;
    zen::log("No host services installed, cannot %s.", what);
    return false;
}

// ---- channel ------------------------------------------------------------------------------------

void CPlatformUtil::loadChannel()
{
    m_nChannel = 0;
    m_strChannelName.clear();
    std::string bytes;
    if (!zen::FileUtils::instance().getContents("channel.conf", bytes))
        return;
    zen::Json root;
    if (!zen::parseJson(bytes, root)) {
        zen::log("The channel file is not JSON, the channel stays unnamed.");
        return;
    }
    m_strChannelName = zen::jsonGetString(root, "channel", "None");
}

int CPlatformUtil::getChannel()
{
    return m_nChannel;
}

std::string CPlatformUtil::getChannelName()
{
    return m_strChannelName;
}

// ---- music and effects --------------------------------------------------------------------------

void CPlatformUtil::loadSound()
{
    for (const char* path : kPreloadedEffects)
        zen::AudioEngine::instance().preloadEffect(path);
}

void CPlatformUtil::playBackground(const char* path, bool loop)
{
    if (!path)
        return;
    if (CArchiveUtil::sharedArchive()->getBgmOpen() && m_strBgmPath != path) {
        zen::AudioEngine& audio = zen::AudioEngine::instance();
        audio.stopBackgroundMusic(true);
        audio.playBackgroundMusic(zen::FileUtils::instance().fullPathForFilename(path), loop);
    }
    // Remembered even while music is off, so switching it on plays what the screen asked for.
    m_strBgmPath = path;
    m_bBgmLoop = loop;
}

void CPlatformUtil::stopBackground()
{
    zen::AudioEngine::instance().stopBackgroundMusic(true);
    m_strBgmPath.clear();
}

unsigned CPlatformUtil::playEffect(const char* path, bool loop)
{
    if (!path || !CArchiveUtil::sharedArchive()->getSoundOpen())
        return kNoEffect;
    // Effects play many times a frame in a fight: reuse one buffer for the path instead of
    // building a new string (most effect paths are too long for the small-string buffer).
    m_strEffectPath.assign(path);
    return zen::AudioEngine::instance().playEffect(m_strEffectPath, loop);
}

void CPlatformUtil::bgmControl(bool on)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    archive->setBgmOpen(on);
    archive->writeUserConfig();
    zen::AudioEngine& audio = zen::AudioEngine::instance();
    if (on) {
        if (!m_strBgmPath.empty()) {
            // Whatever the screen asked for, a piece brought back by the switch loops.
            audio.stopBackgroundMusic(true);
            audio.playBackgroundMusic(zen::FileUtils::instance().fullPathForFilename(m_strBgmPath), true);
        }
    } else {
        audio.stopBackgroundMusic(false);
    }
}

void CPlatformUtil::soundControl(bool on)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    archive->setSoundOpen(on);
    archive->writeUserConfig();
    if (!on)
        zen::AudioEngine::instance().stopAllEffects();
}

void CPlatformUtil::pauseSound()
{
    if (!CArchiveUtil::sharedArchive()->getBgmOpen())
        return;
    zen::AudioEngine& audio = zen::AudioEngine::instance();
    audio.pauseAllEffects();
    audio.pauseBackgroundMusic();
}

void CPlatformUtil::resumeSound()
{
    if (!CArchiveUtil::sharedArchive()->getBgmOpen())
        return;
    zen::AudioEngine& audio = zen::AudioEngine::instance();
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
}

void CPlatformUtil::setBgmSoundVolume(int volume)
{
    if (!CArchiveUtil::sharedArchive()->getBgmOpen())
        return;
    zen::AudioEngine::instance().setBackgroundMusicVolume(static_cast<float>(volume));
}

// ---- calls to the host --------------------------------------------------------------------------

void CPlatformUtil::vibrat()
{
    if (haveHost("vibrate"))
        m_pHostServices->vibrat();
}

void CPlatformUtil::showExitWarning()
{
    if (haveHost("show the exit warning"))
        m_pHostServices->showExitWarning();
}

void CPlatformUtil::playVideo(const char* path)
{
    if (!path)
        return;
    if (haveHost("play a video"))
        m_pHostServices->playVideo(path);
}

void CPlatformUtil::purchaseProps(int index, zen::Ref* target, zen::SelCallFunc callback)
{
    // A second charge while one is pending replaces the stored callback.
    m_pPurchaseTarget = target;
    m_pPurchaseCallback = callback;

    if (!m_pWaitingLayer)
        m_pWaitingLayer = makeChargingLayer();
    zen::Scene* running = zen::Director::getInstance()->getRunningScene();
    if (m_pWaitingLayer && !m_pWaitingLayer->getParent() && running)
        running->addChild(m_pWaitingLayer.get(), INT_MAX);

    // A host that cannot start the charge will never answer; end it as failed at once so
    // the overlay does not keep the screen frozen for good.
    if (!haveHost("charge") || !m_pHostServices->purchase(index))
        purchaseFinished(index, false);
}

void CPlatformUtil::purchaseFinished(int index, bool ok)
{
    // The pending charge is taken out first: the callback may well start the next charge.
    zen::RefPtr<zen::Ref> target = m_pPurchaseTarget;
    zen::SelCallFunc callback = m_pPurchaseCallback;
    m_pPurchaseTarget = nullptr;
    m_pPurchaseCallback = nullptr;
    if (m_pWaitingLayer && m_pWaitingLayer->getParent())
        m_pWaitingLayer->removeFromParent();

    if (!ok)
        return;
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    if (index >= 0 && index < static_cast<int>(std::size(kPackDiamonds)))
        archive->addDiamond(kPackDiamonds[index]);
    else if (index == kFirstChargePack && archive->getChargeState() == 0)
        archive->setChargeState(1);
    archive->saveArchive();
    if (target && callback)
        (target.get()->*callback)();
}

bool CPlatformUtil::isPurchasing() const
{
    return m_pWaitingLayer && m_pWaitingLayer->getParent() != nullptr;
}

zen::Layer* CPlatformUtil::getWaitingLayer() const
{
    return m_pWaitingLayer.get();
}

std::string CPlatformUtil::getHuaweiPrice(int index)
{
    if (!haveHost("read a price"))
        return std::string();
    return m_pHostServices->getPriceDesc(index);
}

// ---- entry points the host calls ----------------------------------------------------------------

void CPlatformUtil::hostSoundControl(bool on)
{
    bgmControl(on);
    soundControl(on);
}

std::string CPlatformUtil::getLocalString(const char* key)
{
    if (!key)
        return std::string();
    return CStringSet::sharedInstance()->getLocalValue(key);
}

void CPlatformUtil::videoDone(const char* name)
{
    zen::NotificationCenter::getInstance()->postNotification("video_done", name ? zen::String::create(name) : nullptr);
}

void CPlatformUtil::completeRewardVideo()
{
    zen::NotificationCenter::getInstance()->postNotification("reward_video_done");
}

void CPlatformUtil::exitGame()
{
    zen::Director::getInstance()->end();
}
