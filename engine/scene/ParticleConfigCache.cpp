/*
 * Parses each particle plist on its first successful request and afterwards answers from a map
 * keyed by the exact name passed in. The map owns the configurations through unique_ptr, so
 * pointers handed out by get() survive later insertions but dangle once remove() or clear() drops
 * their entry.
 */
#include "engine/scene/ParticleConfigCache.h"

#include "engine/base/Log.h"
#include "engine/io/Plist.h"

namespace zen {

ParticleConfigCache& ParticleConfigCache::instance()
{
    static ParticleConfigCache cache;
    return cache;
}

const ParticleConfig* ParticleConfigCache::get(const std::string& name)
{
    auto it = entries_.find(name);
    if (it != entries_.end())
        return it->second.get();

    ++loads_;
    PlistValue root;
    if (!readPlistFile(name, root)) {
        log("Cannot read particle file %s.", name.c_str());
        return nullptr;
    }
    // The texture is named relative to the plist's own folder.
    std::size_t slash = name.find_last_of('/');
    // The slash is kept: "fx/fire.plist" gives "fx/", and a bare "fire.plist" gives an empty
    // folder.
    std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    auto config = std::make_unique<ParticleConfig>();
    if (!ParticleConfig::fromPlist(root, folder, *config)) {
        log("Particle file %s is not usable.", name.c_str());
        return nullptr;
    }
    // Taken before the move, which leaves `config` null; the object itself stays at the same
    // address.
    const ParticleConfig* kept = config.get();
    entries_.emplace(name, std::move(config));
    return kept;
}

void ParticleConfigCache::remove(const std::string& name)
{
    entries_.erase(name);
}

void ParticleConfigCache::clear()
{
    entries_.clear();
}

} // namespace zen
