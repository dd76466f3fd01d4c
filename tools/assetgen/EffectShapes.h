#pragma once
// Light and fire: explosions, sparks, lightning, flames, beams and soft glow dots, drawn bright with soft edges
// so they read well when the game blends them additively over the backdrop.

#include <nlohmann/json.hpp>

namespace assetgen {

class Painter;

class EffectShapes {
public:
    /// Explosion frame: "c", "r" (full radius), "t" (progress 0-1, default the frame's), "core"/"mid"/"edge"/"smoke"
    /// colours, "puffs", "sparks", "ring" (0/1), "seed".
    static void burst(Painter& p, const nlohmann::json& layer);
    /// Radial streaks: "c", "n", "r0", "r1", "len", "width", "color", "seed", "jitter".
    static void sparks(Painter& p, const nlohmann::json& layer);
    /// Lightning from "from" to "to": "width", "color" (glow), "core", "segments", "jitter", "branches", "seed".
    static void bolt(Painter& p, const nlohmann::json& layer);
    /// Teardrop flame: "c" (base), "angle" (deg, direction the flame points, 90 = down), "len", "width",
    /// "core"/"mid"/"outer" colours.
    static void flame(Painter& p, const nlohmann::json& layer);
    /// Vertical beam across the canvas: "x", "w", "core", "color", "streaks" (periods over the height).
    static void beam(Painter& p, const nlohmann::json& layer);
    /// Soft round light: "c", "r", "color", "core" (white centre share 0-1), "falloff".
    static void glowdot(Painter& p, const nlohmann::json& layer);
    /// Light rays: "c", "r0", "r1", "n", "spread" (deg each), "rot", "color".
    static void rays(Painter& p, const nlohmann::json& layer);
};

} // namespace assetgen
