#pragma once
// Skeletal animation files ("zen-skeleton" JSON) from a manifest entry's bones and movements.

#include <nlohmann/json.hpp>

#include <string>

namespace assetgen {

class SkeletonWriter {
public:
    /// Writes the ".ExportJson" of a skeleton entry under outRoot; the armature name is the file stem.
    /// False with a reason in error (a track for a bone that does not exist, a bone without a frame).
    static bool build(const nlohmann::json& entry, const std::string& outRoot, std::string& error);
};

} // namespace assetgen
