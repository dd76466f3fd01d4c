#pragma once
// The empty scene shown for one frame between two screens, so the old one is gone before the
// new one is built.

#include "engine/scene/Scene.h"
#include "game/data/GameEnums.h"

/// An empty scene that, one frame after it starts, asks the scene manager for its target screen.
class CTransitionLayer : public zen::Scene {
public:
    /// An intermediate scene leading to `tag`, recorded on the back stack when `record`. Autoreleased.
    static CTransitionLayer* create(SceneTag tag, bool record);
    /// Stores the target and schedules the jump once, without delay.
    bool init(SceneTag tag, bool record);

    /// The screen this scene leads to.
    SceneTag getSceneTag() const { return m_eSceneTag; }
    void setSceneTag(SceneTag tag) { m_eSceneTag = tag; }
    /// Whether the target is recorded on the back stack.
    bool getRecord() const { return m_bRecord; }

    /// The scheduled jump: shows the target screen through the scene manager.
    void jumpToNewScene(float dt);

    /// Use create(); public for the engine's two-phase construction.
    CTransitionLayer() = default;

private:
    bool m_bRecord = false;            ///< record flag passed on to the scene manager
    SceneTag m_eSceneTag = SCENE_NONE; ///< target screen
};
