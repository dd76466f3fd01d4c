#pragma once
// The game as the desktop host's application: the game's start-up with the desktop's audio and
// host services, and the development flags --scene and --confirm.

#include <memory>

#include "game/app/CGameApp.h"
#include "hosts/desktop/AppDelegate.h"
#include "hosts/desktop/DesktopHostServices.h"
#include "hosts/desktop/HostArguments.h"

namespace zen {
class AudioEngine;
}

/// Runs CGameApp on the desktop. `--scene NAME` opens that screen instead of the splash (names
/// as CSceneManager::tagForName knows them); `--confirm yes|no` answers the dialogs of a
/// headless run (default no).
class GameDelegate : public zen::AppDelegate {
public:
    explicit GameDelegate(const zen::HostArguments& args);
    ~GameDelegate() override;

    /// Installs sound and host services, then runs the game's start-up. False for an unknown --scene,
    /// bad QA flags, or a QA mode without every run table.
    bool applicationDidFinishLaunching() override;
    /// The window was minimised: the game pauses.
    void applicationDidEnterBackground() override;
    /// The window came back: the game resumes.
    void applicationWillEnterForeground() override;
    /// 1 when the game could not do what was asked: a screen could not be built, the whole-run
    /// check did not reach the closing screen (its summary is printed all the same), or the menu
    /// walk failed or did not end; else 0.
    int applicationWillExit(bool framesRanOut) override;
    /// The window lost the focus: a moving run pauses, as the pause button does.
    void applicationDidLoseFocus() override;
    /// Keys and controllers steer the hero of a moving run.
    void steer(float axis) override;
    /// Skill, slow time and pause act on a moving run.
    void command(zen::HostCommand what) override;
    /// The back key closes the stand-in video player while it is up.
    bool takeBackKey() override;

    /// The host services in use.
    DesktopHostServices& services() { return m_obServices; }

private:
    zen::HostArguments m_obArgs;
    DesktopHostServices m_obServices;
    std::unique_ptr<zen::AudioEngine> m_pAudio;
    CGameApp m_obApp;
    int m_nFailedScreens = 0; ///< screens whose building failed since launch
};
