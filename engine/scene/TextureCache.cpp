#include "engine/scene/TextureCache.h"

#include "engine/io/FileUtils.h"

namespace zen {

TextureCache& TextureCache::instance()
{
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& name) const
{
    return FileUtils::instance().fullPathForFilename(name);
}

Texture2D* TextureCache::addImage(const std::string& name)
{
    std::string key = keyFor(name);
    auto it = textures_.find(key);
    if (it != textures_.end())
        return it->second.get();
    Texture2D* t = Texture2D::createWithFile(key);
    if (!t)
        return nullptr;
    textures_.emplace(key, t);
    return t;
}

Texture2D* TextureCache::addImage(const std::string& key, Image image)
{
    Texture2D* t = Texture2D::createWithImage(std::move(image));
    if (!t)
        return nullptr;
    textures_[key] = t;
    return t;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const
{
    auto it = textures_.find(name);
    if (it == textures_.end())
        it = textures_.find(keyFor(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& name)
{
    if (textures_.erase(name) == 0)
        textures_.erase(keyFor(name));
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures()
{
    textures_.clear();
}

} // namespace zen
