#pragma once
// Steering and the run's commands from keys and game controllers, for hosts that have them.

class CGameLayer;

/// What a host with a keyboard or a game controller feeds the run: a steering axis applied once
/// per frame at a steady speed, and the skill, slow-time and pause commands. Everything acts only
/// on a run that is moving (the running scene's game layer, not frozen); elsewhere it does nothing.
class CSteerInput {
public:
    /// Design units per second the hero moves sideways at full deflection.
    static constexpr float kSteerSpeed = 720.f;

    /// The process-wide input.
    static CSteerInput* sharedInput();
    /// The game layer of the running scene while its run moves, else null.
    static CGameLayer* movingRun();

    /// Moves the hero by `axis` (−1 full left … 1 full right, clamped) × the steady speed × one
    /// configured frame interval. True when a moving run took it.
    bool steer(float axis);
    /// Fires the hero's skill. True when a moving run took it.
    bool fireSkill();
    /// Starts the hero's slow time. True when a moving run took it.
    bool slowTime();
    /// Pauses the run and shows the pause menu, as the pause button does. True when a moving run
    /// took it (a frozen run, a menu or the pause menu itself ignore it).
    bool pauseRun();
};
