#include "engine/scene/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace zen {

Texture2D::Texture2D()
{
    view_.id = Renderer::newTextureId();
}

Texture2D::~Texture2D()
{
    Renderer::textureDestroyed(view_.id);
}

Texture2D* Texture2D::createWithImage(Image image)
{
    if (image.empty()) {
        log("Cannot make a texture from an empty picture.");
        return nullptr;
    }
    auto* t = new Texture2D();
    t->image_ = std::move(image);
    t->refreshView();
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithFile(const std::string& name)
{
    std::string path = FileUtils::instance().fullPathForFilename(name);
    Image image;
    if (!image.loadFile(path))
        return nullptr;
    Texture2D* t = createWithImage(std::move(image));
    if (t)
        t->path_ = path;
    return t;
}

Texture2D* Texture2D::createWithDecodedFile(Image image, const std::string& path)
{
    Texture2D* t = createWithImage(std::move(image));
    if (t)
        t->path_ = path;
    return t;
}

void Texture2D::setImage(Image image)
{
    image_ = std::move(image);
    ++view_.version;
    refreshView();
}

void Texture2D::refreshView()
{
    view_.width = image_.width();
    view_.height = image_.height();
    view_.pixels = image_.empty() ? nullptr : image_.data();
}

} // namespace zen
