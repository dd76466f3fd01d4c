#pragma once
// Monsters seen from above as they fall towards the hero: a body kind, a face looking down and extras
// (horns, wings, spikes), animated over the loop by the frame's phase.

#include <nlohmann/json.hpp>

namespace assetgen {

class Painter;

class CreatureShape {
public:
    /// Draws a creature: "body" ("blob", "spiky", "squid", "bat", "crab", "beetle", "eye", "bomb", "drone",
    /// "jelly", "skull"), "c", "r" (body radius), colours "main", "dark", "light", "eye", "accent",
    /// "eyes" (count), "horns" (count), "teeth" (0/1), "wings" (0/1), "spikes" (count), "wiggle" (0-1), "seed".
    static void draw(Painter& p, const nlohmann::json& layer);
};

} // namespace assetgen
