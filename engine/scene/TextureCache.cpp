#include "engine/scene/TextureCache.h"

#include "engine/io/FileUtils.h"
#include "engine/render/ImageDecodeQueue.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace zen {

TextureCache& TextureCache::instance()
{
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(std::string_view name) const
{
    return FileUtils::instance().fullPathForFilename(std::string(name));
}

Texture2D* TextureCache::knownName(std::string_view name) const
{
    const std::uint64_t generation = FileUtils::instance().getSearchGeneration();
    if (generation != namesGeneration_) {
        names_.clear();
        namesGeneration_ = generation;
        return nullptr;
    }
    auto it = names_.find(name);
    return it == names_.end() ? nullptr : it->second;
}

Texture2D* TextureCache::addImage(std::string_view name)
{
    if (Texture2D* known = knownName(name))
        return known;
    // Resolving a name costs a string and a few file look-ups: done once per name.
    std::string key = keyFor(name);
    Texture2D* t = nullptr;
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        t = it->second.get();
    } else {
        t = defersDecoding() ? queueDecode(key, true) : nullptr;
        if (!t)
            t = Texture2D::createWithFile(key);
        if (!t)
            return nullptr;
        textures_.emplace(key, t);
    }
    names_.emplace(std::string(name), t);
    return t;
}

std::size_t TextureCache::preloadImages(const std::vector<std::string>& names)
{
    // Names are resolved and files found here; only the decoding runs on the workers, which touch
    // nothing but their own pictures (no cache, no log).
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        std::string key = keyFor(name);
        if (textures_.count(key) == 0 && std::find(keys.begin(), keys.end(), key) == keys.end() &&
            FileUtils::instance().isFileExist(key))
            keys.push_back(std::move(key));
    }
    std::size_t entered = 0;
    if (defersDecoding()) {
        // Files with a size in their header are queued and entered now; the rest are decoded below.
        std::vector<std::string> rest;
        for (std::string& key : keys) {
            if (Texture2D* t = queueDecode(key, false)) {
                textures_.emplace(key, t);
                ++entered;
            } else {
                rest.push_back(std::move(key));
            }
        }
        keys = std::move(rest);
    }
    if (keys.empty())
        return entered;
    Image::startDecoding();
    std::vector<Image> images(keys.size());
    std::vector<char> decoded(keys.size(), 0);
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        for (std::size_t i = next++; i < keys.size(); i = next++)
            decoded[i] = images[i].loadFileQuietly(keys[i]) ? 1 : 0;
    };
    auto helper = [&]() {
        work();
        Image::finishDecodingThread();
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>({keys.size() - 1, cores - 1, 3});
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(helper);
    work();
    for (std::thread& t : threads)
        t.join();

    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!decoded[i])
            continue;
        if (Texture2D* t = Texture2D::createWithDecodedFile(std::move(images[i]), keys[i])) {
            textures_.emplace(keys[i], t);
            ++entered;
        }
    }
    return entered;
}

std::vector<Texture2D*> TextureCache::prefetchImages(const std::vector<std::string>& names)
{
    std::vector<Texture2D*> entered;
    entered.reserve(names.size());
    // Without decoding ahead nothing would be gained: addImage enters them undecoded anyway.
    const bool ahead = ImageDecodeQueue::instance().decodesAhead();
    for (const std::string& name : names) {
        Texture2D* t = name.empty() ? nullptr : knownName(name);
        if (!t && !name.empty()) {
            std::string key = keyFor(name);
            auto it = textures_.find(key);
            if (it != textures_.end()) {
                t = it->second.get();
            } else if (ahead && FileUtils::instance().isFileExist(key)) {
                t = queueDecode(key, true, true);
                if (t)
                    textures_.emplace(key, t);
            }
            if (t)
                names_.emplace(name, t);
        }
        if (t && std::find(entered.begin(), entered.end(), t) == entered.end())
            entered.push_back(t);
    }
    return entered;
}

Texture2D* TextureCache::addImage(const std::string& key, Image image)
{
    Texture2D* t = Texture2D::createWithImage(std::move(image));
    if (!t)
        return nullptr;
    // A name may have pointed at the texture this one replaces.
    names_.clear();
    textures_[key] = t;
    return t;
}

void TextureCache::setDecodesInBackground(bool on)
{
    if (on == background_)
        return;
    background_ = on;
    ImageDecodeQueue::instance().holdLater(on);
}

Texture2D* TextureCache::queueDecode(const std::string& key, bool soon, bool first)
{
    // A picture that fails to decode after all stays transparent at its header's size: the size
    // limit keeps that stand-in small (the game's biggest sheet is 1472 × 1238).
    constexpr int kMaxSide = 4096;
    // Without workers (a run that draws nothing) a picture is decoded only if its pixels are asked
    // for, which such a run never does.
    ImageDecodeQueue& queue = ImageDecodeQueue::instance();
    int w = 0, h = 0;
    if (!Image::readHeaderSize(key, w, h) || w > kMaxSide || h > kMaxSide)
        return nullptr;
    // A picture a node asks for now is likelier to be drawn in the first frame than one preloaded.
    return Texture2D::createDecoding(first  ? queue.submitFirst(key)
                                     : soon ? queue.submitSoon(key)
                                            : queue.submit(key),
                                     key, w, h);
}

bool TextureCache::defersDecoding() const
{
    return background_ || !ImageDecodeQueue::instance().decodesAhead();
}

Texture2D* TextureCache::getTextureForKey(std::string_view name) const
{
    auto it = textures_.find(name);
    if (it != textures_.end())
        return it->second.get();
    if (Texture2D* known = knownName(name))
        return known;
    it = textures_.find(keyFor(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture)
{
    names_.clear();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& name)
{
    names_.clear();
    if (textures_.erase(name) == 0)
        textures_.erase(keyFor(name));
}

void TextureCache::removeUnusedTextures()
{
    names_.clear();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

TextureCache::MemoryUse TextureCache::memoryUse() const
{
    MemoryUse use;
    for (const auto& [key, texture] : textures_) {
        ++use.textures;
        use.pixelBytes += texture->pixelBytes();
        use.heldBytes += texture->heldPixelBytes();
    }
    return use;
}

void TextureCache::removeAllTextures()
{
    names_.clear();
    textures_.clear();
}

} // namespace zen
