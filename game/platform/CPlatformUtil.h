#pragma once
// The host bridge: the one place where the game reaches the application that hosts it.

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace zen {
class Layer;
}

class CHostServices;

/// Process-wide bridge to the host; forwards each request to the installed host services.
class CPlatformUtil {
public:
    virtual ~CPlatformUtil();

    /// The bridge, a static object that lives for the whole process.
    static CPlatformUtil* sharedInstance();

    /// Installs the host's services (not owned; null removes them). The host keeps them alive.
    void setHostServices(CHostServices* services);
    /// The installed host services, or null.
    CHostServices* getHostServices() const { return m_pHostServices; }

    /// The device id from the host; empty (with a log line) when no host services are installed.
    std::string getDeviceId();

    // ---- channel --------------------------------------------------------------------------
    /// Number of diamonds each charge pack 0 to 5 grants.
    static constexpr int kPackDiamonds[6] = {4, 10, 20, 27, 45, 110};
    /// Charge pack index of the one-time first-charge offer.
    static constexpr int kFirstChargePack = 6;
    /// What playEffect returns when effects are switched off (all bits set).
    static constexpr unsigned kNoEffect = ~0u;

    /// Reads "channel.conf" from the assets: its "channel" string, "None" without one, "" without the file.
    void loadChannel();
    /// The channel number (always 0).
    virtual int getChannel();
    /// The distribution channel's name.
    virtual std::string getChannelName();

    // ---- music and effects ----------------------------------------------------------------
    /// Preloads the game's common sound effects.
    void loadSound();
    /// Starts background music `path` unless it is already the piece requested last; the piece is
    /// remembered even while music is switched off.
    void playBackground(const char* path, bool loop);
    /// Stops the music, releases its data and forgets the remembered piece.
    void stopBackground();
    /// Plays effect `path` when effects are on: the engine's effect id, else kNoEffect.
    unsigned playEffect(const char* path, bool loop = false);
    /// Sets and saves the music switch; on restarts the remembered piece looping, off stops the music.
    void bgmControl(bool on);
    /// Sets and saves the effects switch; off stops every playing effect.
    void soundControl(bool on);
    /// Pauses effects and music (only while the music switch is on).
    void pauseSound();
    /// Resumes effects and music (only while the music switch is on).
    void resumeSound();
    /// Sets the music volume, 1 = full (only while the music switch is on).
    void setBgmSoundVolume(int volume);
    /// The piece requested last ("" when none or after stopBackground).
    const std::string& getBackgroundPath() const { return m_strBgmPath; }
    /// Whether the piece requested last was asked to loop.
    bool isBackgroundLoop() const { return m_bBgmLoop; }

    // ---- calls to the host ----------------------------------------------------------------
    /// Vibrates the device.
    void vibrat();
    /// Asks the host to confirm quitting.
    void showExitWarning();
    /// Asks the host to play a full-screen video; null does nothing.
    void playVideo(const char* path);
    /// Starts a real-money charge of pack `index`: shows the waiting overlay and remembers
    /// (target, callback), which is called once if the host reports success. Target retained meanwhile.
    void purchaseProps(int index, zen::Ref* target, zen::SelCallFunc callback);
    /// purchaseProps with a member of a class derived from Ref.
    template <class T>
    void purchaseProps(int index, T* target, void (T::*callback)())
    {
        purchaseProps(index, target, callback ? zen::toSelCallFunc(callback) : nullptr);
    }
    /// Completes a charge: on success grants the pack, saves and calls the stored callback;
    /// in every case removes the overlay and forgets the callback.
    void purchaseFinished(int index, bool ok);
    /// True while the waiting overlay is on screen.
    bool isPurchasing() const;
    /// The waiting overlay (null before the first charge).
    zen::Layer* getWaitingLayer() const;
    /// Price text of charge pack `index` from the host; "" on failure.
    std::string getHuaweiPrice(int index);

    // ---- entry points the host calls ------------------------------------------------------
    /// The host's one audio switch: music and effects together.
    void hostSoundControl(bool on);
    /// The localised text of `key` ("" for a null key).
    std::string getLocalString(const char* key);
    /// A video ended: posts "video_done" with its name as a string object.
    void videoDone(const char* name);
    /// A rewarded video was watched to the end: posts "reward_video_done".
    void completeRewardVideo();
    /// Ends the game: stops the director's main loop.
    void exitGame();

private:
    std::string m_strEffectPath; ///< scratch buffer for the path of the effect being played
    CPlatformUtil();
    CPlatformUtil(const CPlatformUtil&) = delete;
    CPlatformUtil& operator=(const CPlatformUtil&) = delete;
    /// Logs that no host is installed for `what`; true when one is.
    bool haveHost(const char* what) const;

    CHostServices* m_pHostServices = nullptr;       ///< the host's services, not owned
    zen::RefPtr<zen::Ref> m_pPurchaseTarget;        ///< target of the pending charge callback
    zen::SelCallFunc m_pPurchaseCallback = nullptr; ///< pending charge callback, null when idle
    zen::RefPtr<zen::Layer> m_pWaitingLayer;        ///< the "Charging..." overlay, made on first use
    std::string m_strBgmPath;                       ///< background music requested last
    bool m_bBgmLoop = true;                         ///< whether it was asked to loop
    int m_nChannel = 0;                             ///< channel number, always 0
    std::string m_strChannelName;                   ///< from "channel.conf"
};
