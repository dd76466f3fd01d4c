#pragma once
// Particle effect files ("zen-particle" plists) from a manifest entry's emitter settings.

#include <nlohmann/json.hpp>

#include <string>

namespace assetgen {

class ParticleWriter {
public:
    /// Writes the plist of a particle entry ("texture" and "emitter") under outRoot, filling every key the
    /// engine reads (missing settings take quiet defaults); false with a reason in error.
    static bool build(const nlohmann::json& entry, const std::string& outRoot, std::string& error);
    /// The plist text for an entry (no file written).
    static std::string text(const nlohmann::json& entry);
};

} // namespace assetgen
