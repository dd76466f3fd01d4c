#pragma once
// The desktop's host services: real dialogs in a window, answers from a flag without one, and
// clearly labelled stand-ins for what only a phone has (video player, charges, rewarded videos).

#include <deque>
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "game/platform/CHostServices.h"

union SDL_Event;

namespace zen {
class Layer;
class Ref;
} // namespace zen

/// Host services of the Linux executable. Dialogs run at the start of the next frame, so the
/// screen that asked (and the bridge's waiting overlay) is drawn behind them. Answers go back
/// through the bridge's host entry points, exactly as the phone host's do.
class DesktopHostServices : public CHostServices {
public:
    /// Seconds the video title card stays up before the video counts as watched (a tap or the
    /// back key ends it sooner).
    static constexpr float kVideoCardSeconds = 4.0f;
    /// Money the first-charge pack costs, in the local currency ("first_add_fund" says 2).
    static constexpr const char* kFirstChargeCost = "2.00";

    /// `headless`: never show a dialog, answer every question with `confirmYes` and log it.
    /// `machineIdPath`: where the machine's id is read from ("" skips it).
    DesktopHostServices(bool headless, bool confirmYes, std::string machineIdPath = "/etc/machine-id");
    ~DesktopHostServices() override;
    DesktopHostServices(const DesktopHostServices&) = delete;
    DesktopHostServices& operator=(const DesktopHostServices&) = delete;

    /// Starts serving: registers the per-frame tick and, in a window, the rewarded-video key (F2).
    void install();

    /// Kept in the writable folder (DesktopDeviceId), so the data folder carries it to another machine.
    std::string getDeviceId() override;
    /// Asks whether to quit; yes ends the game.
    bool showExitWarning() override;
    /// Shakes the window briefly (and logs it).
    bool vibrat() override;
    /// Shows the video's name on a title card for a few seconds, then reports the video as watched
    /// (through the bridge's "video done" entry point, as a phone's player does).
    bool playVideo(const std::string& path) override;
    /// A simulated charge: asks for confirmation with the pack's price and reports the answer.
    bool purchase(int index) override;
    /// The price text of a pack, with its currency: "" for the diamond packs, whose screen then
    /// shows its own cost with "local_currency_unit"; the first-charge pack's cost with that unit;
    /// "" for an unknown pack.
    std::string getPriceDesc(int index) override;
    /// The price of a pack as the purchase question shows it ("" for an unknown pack).
    std::string priceForQuestion(int index) const;

    /// Offers a simulated rewarded video; watching it is reported to the game.
    void offerRewardVideo();
    /// Runs what is due this frame: queued dialogs, the title card, the window shake.
    void tick(float dt);
    /// Asks a yes/no question: a dialog in a window, the flag's answer (logged) without one.
    bool confirm(const std::string& title, const std::string& question);
    /// True while the video title card is up.
    bool isShowingVideoCard() const { return m_pVideoCard.get() != nullptr; }
    /// Ends the title card at the next frame, as a tap on it does.
    void skipVideo();
    /// The back key: true (taken, the card ends at the next frame) while the title card is up.
    bool takeBackKey();
    /// True while the on-screen hint for the rewarded-video key is up.
    bool isShowingRewardHint() const;
    /// True when a visible node of the running scene waits for a rewarded video (an offer that
    /// accepts one is open).
    static bool rewardVideoOfferOpen();

private:
    static int eventWatch(void* self, SDL_Event* event);
    void finishVideo();
    void updateRewardHint();

    bool m_bHeadless;
    bool m_bConfirmYes;
    std::string m_strMachineIdPath;
    std::string m_strDeviceId;                   ///< cached once worked out
    std::deque<std::function<void()>> m_dqQueue; ///< dialogs waiting for the next frame
    zen::RefPtr<zen::Ref> m_pTicker;             ///< calls tick() every frame
    zen::RefPtr<zen::Layer> m_pVideoCard;        ///< the title card standing in for a video
    zen::RefPtr<zen::Layer> m_pRewardHint;       ///< "F2: ..." while an offer accepts a video
    std::string m_strVideo;                      ///< the video the card stands for
    float m_fVideoLeft = 0.f;                    ///< seconds the card stays up
    int m_nShakeFrames = 0;                      ///< frames of window shake left
    int m_nShakeX = 0, m_nShakeY = 0;            ///< window position before the shake
    bool m_bRewardKey = false;                   ///< F2 was pressed
    bool m_bWatching = false;                    ///< the event watch is registered
};
