#pragma once
// The game's application object: start-up in a fixed order, background and foreground.

#include <functional>

#include "game/data/GameEnums.h"

namespace zen {
class Renderer;
}

/// The application the host drives: it calls the launch hook once, then the background and
/// foreground hooks any number of times. Destroying it destroys the power schedule.
class CGameApp {
public:
    /// Called after each start-up step with the step's name (tests, diagnostics).
    using StepObserver = std::function<void(const char* step)>;

    /// Design resolution width, design units.
    static constexpr float kDesignWidth = 640.f;
    /// Design resolution height, design units.
    static constexpr float kDesignHeight = 960.f;
    /// Frame interval, seconds.
    static constexpr double kFrameInterval = 1.0 / 60.0;

    CGameApp() = default;
    virtual ~CGameApp();
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    /// The host's view: attached to the director as the first start-up step (null keeps the
    /// renderer the director already has).
    void setRenderer(zen::Renderer* renderer) { m_pRenderer = renderer; }
    /// The screen start-up shows (the splash unless a development tool asks for another).
    void setFirstScene(SceneTag tag) { m_eFirstScene = tag; }
    SceneTag getFirstScene() const { return m_eFirstScene; }
    /// Installs the observer of the start-up steps (null removes it).
    void setStepObserver(StepObserver observer) { m_fnStepObserver = std::move(observer); }

    /// Launch finished: the whole start-up sequence, ending with the first screen. Always true.
    virtual bool applicationDidFinishLaunching();
    /// Entered background: the running screen pauses, then the music pauses.
    virtual void applicationDidEnterBackground();
    /// Will enter foreground: the music resumes; a running screen resumes and the power
    /// schedule catches up with the time spent away.
    virtual void applicationWillEnterForeground();
    /// True once the launch hook has run.
    bool isLaunched() const { return m_bLaunched; }
    /// True when start-up found a row in every run table (false before the launch hook).
    bool hasRunTables() const { return m_bRunTablesComplete; }

private:
    void step(const char* name);

    zen::Renderer* m_pRenderer = nullptr;  ///< the host's view, not owned
    SceneTag m_eFirstScene = SCENE_SPLASH; ///< the screen shown at start-up
    StepObserver m_fnStepObserver;         ///< start-up step observer
    bool m_bLaunched = false;              ///< the launch hook has run
    bool m_bRunTablesComplete = false;     ///< every run table had rows at start-up
};
