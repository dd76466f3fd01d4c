#pragma once
// Parsed particle files by name, so repeated effects do not read and parse the file again.

#include "engine/scene/ParticleConfig.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace zen {

/// The process-wide cache of particle effect files.
class ParticleConfigCache {
public:
    /// The process-wide cache.
    static ParticleConfigCache& instance();

    /// The effect in the particle plist `name` (an asset name or path), read on first use;
    /// null (with a log line) when the file is missing or not an effect. Failures are not
    /// remembered, so a file that appears later is read then. The pointer stays valid until
    /// the entry is removed.
    const ParticleConfig* get(const std::string& name);
    /// True when `name` has been read and kept.
    bool contains(const std::string& name) const { return entries_.count(name) != 0; }
    /// Forgets `name` (systems already made keep their own copy).
    void remove(const std::string& name);
    /// Forgets every entry.
    void clear();
    /// Number of kept effects.
    std::size_t size() const { return entries_.size(); }
    /// Number of files read and parsed since the process started (to see the cache working).
    std::size_t loadCount() const { return loads_; }

private:
    std::unordered_map<std::string, std::unique_ptr<ParticleConfig>> entries_;
    std::size_t loads_ = 0;
};

} // namespace zen
