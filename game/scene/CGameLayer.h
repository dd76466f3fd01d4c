#pragma once
// The main layer of the game scene: builds and owns every layer of a run, advances the run
// once per frame and carries its lifecycle (opening, pause, last life, game over).

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/app/CBaseLayer.h"

class CBackground;
class CBackStaticLayer;
class CControlLayer;
class CDisplayLayer;
class CFrontStaticLayer;
class CHudLayer;
class CPauseLayer;
class CPhysicsWorld;
class CPropsPromptLayer;
class CReviveLayer;

/// The game layer. The run only moves while `pauseAll` is false; each frame it is stepped by
/// the configured frame interval × the object manager's time scale, never the measured time.
/// The HUD (z 8), the prop offer (z 9), the revive offer (z 14) and the pause layer (z 15) sit
/// on the scene beside this layer, so the scene shake does not move them and the offers draw
/// above the HUD's prompts; the other layers are its children.
class CGameLayer : public CBaseLayer {
public:
    /// z-orders of the run's layers.
    static constexpr int kBackgroundZ = 0;
    static constexpr int kBackStaticZ = 2;
    static constexpr int kDisplayZ = 3;
    static constexpr int kFrontStaticZ = 4;
    static constexpr int kControlZ = 6;
    static constexpr int kHudZ = 8;
    static constexpr int kPropsZ = 9;
    static constexpr int kPhysicsZ = 10;
    static constexpr int kReviveZ = 14;
    static constexpr int kPauseZ = 15;

    /// The SCENE_GAME factory: builds a paused run. Autoreleased; null when any step fails.
    static CGameLayer* create();
    /// The picture files the run's first frame shows (backdrop, hero, HUD), in the order it draws
    /// them; known before the layer is built, from the clock and the archive's hero. Before the
    /// archive is read (`archiveRead` false), only the backdrop's, which need nothing but the clock.
    static std::vector<std::string> firstPictures(bool archiveRead = true);
    /// Unloads the run's resources and destroys the object manager, so the next visit starts afresh.
    ~CGameLayer() override;
    /// Builds the layers, the hero and the run (see the class comment); false when a step fails.
    bool init() override;

    /// The run's layers (null when not built).
    virtual CBackground* getBackground() const { return m_pBackground; }
    virtual CPhysicsWorld* getPhysicsWorld() const { return m_pPhysicsWorld; }
    virtual CDisplayLayer* getDisplay() const { return m_pDisplay; }
    virtual CControlLayer* getControlLayer() const { return m_pControlLayer; }
    virtual CBackStaticLayer* getBackStaticLayer() const { return m_pBackStaticLayer; }
    virtual CFrontStaticLayer* getFrontStaticLayer() const { return m_pFrontStaticLayer; }
    virtual CHudLayer* getHudLayer() const { return m_pHudLayer.get(); }
    virtual CPropsPromptLayer* getPropsLayer() const { return m_pPropsLayer; }
    virtual CPauseLayer* getPauseLayer() const { return m_pPauseLayer; }
    virtual CReviveLayer* getReviveLayer() const { return m_pReviveLayer; }
    /// While true the per-frame update does nothing.
    virtual bool getPauseAll() const { return m_bPauseAll; }
    virtual void setPauseAll(bool pause) { m_bPauseAll = pause; }

    /// Freezes the run and shows the pause menu (when it runs); always pauses sound.
    void pause();
    /// Restarts the run, the static layers, the HUD's bars and sound.
    void resume();
    /// The pause button and the back key: pause(), or resume() when this layer paused the run
    /// itself and there is no pause menu to continue from.
    void togglePause();
    /// The hero lost its last life: freezes the run and offers a rescue (or goes to the death).
    void gameOverChoose();
    /// A rescue succeeded: like resume() without the HUD.
    void gameOverResume();
    /// The hero's death has played: freezes everything and offers a revive (or ends the run).
    void gameOver();

    /// One frame: physics, object manager, backdrop, static layers, HUD (dt unused: see the class comment).
    void update(float dt) override;
    /// The time step of one frame: configured frame interval × object manager time scale, seconds.
    float getStepInterval() const;
    /// True between pause() from a running run and the next resume.
    bool isPausedByUser() const { return m_bUserPaused; }

    /// Back key: togglePause().
    void keyBackClicked() override;
    /// Back from the background: the base handling, then pause().
    void onResume() override;
    /// Puts the HUD, the offers and the pause layer on the scene beside this layer.
    void onEnter() override;
    /// The run starts moving; the opening offer shows.
    void onEnterTransitionDidFinish() override;
    /// Takes the HUD, the offers and the pause layer off the scene.
    void onExit() override;

    /// Use create(); public for the engine's two-phase construction.
    CGameLayer() = default;

private:
    /// Pauses or resumes the callbacks and actions of this layer and of the hero.
    void freezeRun(bool freeze);
    /// Pauses (true) or resumes the boss's own timers and actions, when there is a boss.
    void holdBoss(bool hold);
    /// Pauses or resumes both static layers.
    void pauseStaticLayers(bool pause);

    CBackground* m_pBackground = nullptr;             ///< child at z 0
    CPhysicsWorld* m_pPhysicsWorld = nullptr;         ///< child at z 10
    CDisplayLayer* m_pDisplay = nullptr;              ///< child at z 3
    CControlLayer* m_pControlLayer = nullptr;         ///< child at z 6
    CBackStaticLayer* m_pBackStaticLayer = nullptr;   ///< child at z 2
    CFrontStaticLayer* m_pFrontStaticLayer = nullptr; ///< child at z 4
    zen::RefPtr<CHudLayer> m_pHudLayer;               ///< on the scene at z 8, retained here
    // The prop offer, pause menu and revive offer are built by later screens; until then they
    // stay null and every caller tests for null.
    CPropsPromptLayer* m_pPropsLayer = nullptr; ///< on the scene at z 9 when built, retained here
    CPauseLayer* m_pPauseLayer = nullptr;       ///< on the scene at z 15 when built
    CReviveLayer* m_pReviveLayer = nullptr;     ///< on the scene at z 14 when built, retained here
    bool m_bPauseAll = true;                    ///< the run is frozen
    bool m_bUserPaused = false;                 ///< frozen by pause() from a running run
};
