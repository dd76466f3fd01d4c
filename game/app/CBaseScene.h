#pragma once
// The scene of one screen: holds the screen's main layer and passes pause and resume to it.

#include "engine/scene/Scene.h"

class CBaseLayer;

/// An engine scene with one main layer (a child of the scene, null until set).
class CBaseScene : public zen::Scene {
public:
    /// A new empty scene. Autoreleased; null on failure.
    static CBaseScene* create();
    /// Initialises the empty scene.
    bool init() override;

    /// Replaces the main layer: the old one is removed, the new one (may be null) added as a child.
    void setMainLayer(CBaseLayer* layer);
    /// The main layer, or null.
    CBaseLayer* getMainLayer() const { return m_pMainLayer; }
    /// Forwards the application's going to the background to the main layer.
    void onPause();
    /// Forwards the application's coming back to the main layer.
    void onResume();

    /// Use create(); public for the engine's two-phase construction.
    CBaseScene() = default;

private:
    CBaseLayer* m_pMainLayer = nullptr; ///< the main layer, owned as a child of the scene
};
