#pragma once
// The base of every screen's main layer: back and menu keys, pause and resume, screen shake.

#include "engine/scene/Layer.h"

/// A full-screen layer with touches and the keypad on. The back key returns to the previous
/// screen; going to the background stops the frame loop and the sound.
class CBaseLayer : public zen::Layer {
public:
    /// The engine layer's initialisation, then touches and keypad on. Screens call it first.
    bool init() override;
    /// Entering the scene (no behaviour added).
    void onEnter() override;
    /// The back key: goes to the previous screen when this layer belongs to a scene.
    void keyBackClicked() override;
    /// The menu key: nothing.
    void keyMenuClicked() override;
    /// The application went to the background: stops the frame loop, then pauses sound.
    virtual void onPause();
    /// The application came back: restarts the frame loop, then resumes sound.
    virtual void onResume();

    /// Shakes the layer for `duration` seconds: `count` pairs of steps, each pair a random offset
    /// within ±(rangeA + rangeB) design units and a return to the origin.
    void shakeScene(float duration, unsigned count, float rangeA, float rangeB);
    /// Stops a shake and puts the layer back at the origin.
    void endShakeScene();
    /// One step of the shake (scheduled).
    void shakeStep(float dt);

    /// Shake range A of the last shake, design units.
    float getShakeRangeA() const { return m_fShakeRangeA; }
    /// Shake range B of the last shake, design units.
    float getShakeRangeB() const { return m_fShakeRangeB; }

    /// Use create(); public for the engine's two-phase construction.
    CBaseLayer() = default;

private:
    float m_fShakeRangeA = 0.f; ///< shake range A, design units
    float m_fShakeRangeB = 0.f; ///< shake range B, design units
};
