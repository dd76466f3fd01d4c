#pragma once
// Textures by picture file, decoded once and shared.

#include "engine/base/RefPtr.h"
#include "engine/scene/Texture2D.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace zen {

/// The process-wide texture cache. Keys are the resolved paths of the picture files, so the same
/// picture named two ways is one texture. The cache holds one reference of each texture.
class TextureCache {
public:
    /// The process-wide cache.
    static TextureCache& instance();

    /// The texture of the picture file `name` (resolved through FileUtils), decoded on first use;
    /// null (logged) when the file cannot be read.
    Texture2D* addImage(const std::string& name);
    /// Enters `image` under `key` (a made-up name; replaces an earlier texture of that key).
    Texture2D* addImage(const std::string& key, Image image);
    /// The cached texture of `name`, or null; never loads.
    Texture2D* getTextureForKey(const std::string& name) const;
    /// Drops `texture` from the cache (it lives on while others hold it).
    void removeTexture(Texture2D* texture);
    /// Drops the texture of `name` from the cache.
    void removeTextureForKey(const std::string& name);
    /// Drops every texture that only the cache holds.
    void removeUnusedTextures();
    /// Drops every texture.
    void removeAllTextures();
    /// Number of cached textures.
    std::size_t size() const { return textures_.size(); }

private:
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

} // namespace zen
