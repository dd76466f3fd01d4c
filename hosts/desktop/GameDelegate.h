#pragma once
// The game as the desktop host's application: the game's start-up with the desktop's audio and
// host services, and the development flags --scene and --confirm.

#include <memory>

#include "game/app/CGameApp.h"
#include "game/qa/CReplaySession.h"
#include "hosts/desktop/AppDelegate.h"
#include "hosts/desktop/DesktopHostServices.h"
#include "hosts/desktop/HostArguments.h"

namespace zen {
class AudioEngine;
}

/// Runs CGameApp on the desktop. `--scene NAME` opens that screen instead of the splash (names
/// as CSceneManager::tagForName knows them); `--confirm yes|no` answers the dialogs of a
/// headless run (default no); `--record FILE` and `--replay FILE` record and replay the session.
class GameDelegate : public zen::AppDelegate, public CReplaySession::Host {
public:
    explicit GameDelegate(const zen::HostArguments& args);
    ~GameDelegate() override;

    /// Installs sound and host services, then runs the game's start-up. False for an unknown --scene.
    bool applicationDidFinishLaunching() override;
    /// The window was minimised: the game pauses.
    void applicationDidEnterBackground() override;
    /// The window came back: the game resumes.
    void applicationWillEnterForeground() override;

    /// The host services in use.
    DesktopHostServices& services() { return m_obServices; }

    /// A replay's lifecycle event reaches the game.
    void replayLifecycle(bool background) override;
    /// A replay's request for a rewarded video reaches the host services.
    void replayRewardOffer() override;

private:
    zen::HostArguments m_obArgs;
    DesktopHostServices m_obServices;
    std::unique_ptr<zen::AudioEngine> m_pAudio;
    CGameApp m_obApp;
};
