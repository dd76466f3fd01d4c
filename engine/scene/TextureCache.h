#pragma once
// Textures by picture file, decoded once and shared.

#include "engine/base/RefPtr.h"
#include "engine/scene/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zen {

/// The process-wide texture cache. Keys are the resolved paths of the picture files, so the same
/// picture named two ways is one texture. The cache holds one reference of each texture. A name
/// seen before is found again without resolving it or allocating.
class TextureCache {
public:
    /// The process-wide cache.
    static TextureCache& instance();

    /// The texture of the picture file `name` (resolved through FileUtils), decoded on first use;
    /// null (logged) when the file cannot be read.
    Texture2D* addImage(std::string_view name);
    /// Decodes those picture files of `names` that are not cached yet, several at once on worker
    /// threads, and enters them as addImage would; the number entered. A file that cannot be read
    /// is left out without a word (addImage reports it when it is asked for).
    std::size_t preloadImages(const std::vector<std::string>& names);
    /// Enters those picture files of `names` that are not cached yet as addImage would while
    /// decoding in the background, their decodes queued as a first frame's pictures (ahead of
    /// everything else, see ImageDecodeQueue::submitFirst), and returns the textures of `names`
    /// that are cached, each once, in their order (unreadable files left out, without a word). For
    /// the pictures a screen's first frame shows, decoded while the screen is still to be built.
    /// Nothing new is entered while decoding ahead is off.
    std::vector<Texture2D*> prefetchImages(const std::vector<std::string>& names);
    /// While on, a picture file met for the first time (by addImage or preloadImages) is entered
    /// at once with the size in its header and decoded on a worker thread; its pixels are waited
    /// for when first drawn. Workers decode those asked for by addImage, which a screen's first
    /// frame is likelier to show, and the preloaded ones first once this is turned off. For
    /// building a screen while its pictures decode. Off by default.
    void setDecodesInBackground(bool on);
    /// True while picture files are decoded in the background.
    bool decodesInBackground() const { return background_; }
    /// True while a picture file met for the first time is entered with its header's size and
    /// decoded later: in the background, or, while the decode queue does not decode ahead (nothing
    /// is drawn), only if its pixels are ever wanted.
    bool defersDecoding() const;
    /// Enters `image` under `key` (a made-up name; replaces an earlier texture of that key).
    Texture2D* addImage(const std::string& key, Image image);
    /// The cached texture of `name`, or null; never loads.
    Texture2D* getTextureForKey(std::string_view name) const;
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

    /// What the cached textures cost.
    struct MemoryUse {
        std::size_t textures = 0;   ///< cached textures
        std::size_t pixelBytes = 0; ///< their pixels, width × height × 4 bytes each (what a renderer's copies take)
        std::size_t heldBytes = 0;  ///< of those, the bytes still held in memory by the textures themselves
    };
    /// The cached textures' sizes now.
    MemoryUse memoryUse() const;

private:
    /// Hashes std::string and std::string_view alike, so lookups need no temporary string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    std::string keyFor(std::string_view name) const;
    /// A texture of the file `key` whose decode has been queued (as a first frame's picture when
    /// `first`, as asked for now when `soon`, else as a preload), or null when it cannot be queued
    /// (no size in its header, too big to stand in for, or refused as loadFile would).
    Texture2D* queueDecode(const std::string& key, bool soon, bool first = false);
    /// The texture already known under the name `name` as given, or null.
    Texture2D* knownName(std::string_view name) const;

    NameMap<RefPtr<Texture2D>> textures_;
    /// Names as callers gave them → textures of textures_; forgotten on any removal and
    /// whenever FileUtils' folders change (a name may then resolve to another file).
    mutable NameMap<Texture2D*> names_;
    mutable std::uint64_t namesGeneration_ = 0;
    bool background_ = false;
};

} // namespace zen
