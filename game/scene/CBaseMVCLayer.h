#pragma once
// The base of the game layer's children that need to reach their game layer.

#include "engine/scene/Layer.h"

class CGameLayer;

/// A plain layer that knows the game layer it belongs to: set when it enters the running scene
/// as a child of a CGameLayer, cleared when it leaves.
class CBaseMVCLayer : public zen::Layer {
public:
    /// A new layer with no game layer. Autoreleased; null on failure.
    static CBaseMVCLayer* create();

    /// The game layer this layer belongs to (not retained), or null.
    virtual CGameLayer* getGameLayer() const { return m_pGameLayer; }
    virtual void setGameLayer(CGameLayer* layer) { m_pGameLayer = layer; }

    /// Takes the parent as game layer when it is one, else none.
    void onEnter() override;
    /// Forgets the game layer.
    void onExit() override;

    /// Use create(); public for the engine's two-phase construction.
    CBaseMVCLayer() = default;

private:
    CGameLayer* m_pGameLayer = nullptr; ///< the parent game layer while in the scene
};
