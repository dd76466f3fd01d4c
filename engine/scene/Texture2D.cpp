#include "engine/scene/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/PendingImage.h"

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

Texture2D* Texture2D::createDecoding(std::shared_ptr<PendingImage> pending, const std::string& path, int width,
                                     int height)
{
    if (!pending || width <= 0 || height <= 0) {
        log("Cannot make a texture from an empty picture.");
        return nullptr;
    }
    auto* t = new Texture2D();
    t->pending_ = std::move(pending);
    t->pendingWidth_ = width;
    t->pendingHeight_ = height;
    t->path_ = path;
    t->view_.width = width;
    t->view_.height = height;
    t->autorelease();
    return t;
}

void Texture2D::takePending()
{
    std::shared_ptr<PendingImage> pending = std::move(pending_);
    Image image;
    // Layouts have used the header's size already: a picture that turns out unreadable, or of
    // another size, keeps that size and shows nothing rather than moving what was placed.
    if (!pending->take(image) || image.width() != pendingWidth_ || image.height() != pendingHeight_) {
        log("Cannot read the picture %s.", path_.c_str());
        image.reset(pendingWidth_, pendingHeight_);
        path_.clear(); // the stand-in is made in memory: kept, never read from the file again
    }
    image_ = std::move(image);
    refreshView();
}

void Texture2D::setImage(Image image)
{
    pending_.reset();
    image_ = std::move(image);
    path_.clear(); // these pixels cannot be decoded from the file again
    ++view_.version;
    refreshView();
}

void Texture2D::refreshView()
{
    view_.width = image_.width();
    view_.height = image_.height();
    view_.pixels = image_.empty() ? nullptr : image_.data();
    view_.source = image_.empty() ? nullptr : this;
}

bool Texture2D::restorePixels() const
{
    settle();
    if (!image_.empty())
        return true;
    if (path_.empty() || view_.width <= 0 || view_.height <= 0)
        return false;
    Image image;
    if (!image.loadFile(path_))
        return false;
    // Renderers and layouts know the texture by its first size.
    if (image.width() != view_.width || image.height() != view_.height) {
        log("The picture %s changed size since it was first read.", path_.c_str());
        return false;
    }
    image_ = std::move(image);
    view_.pixels = image_.data();
    return true;
}

const Image& Texture2D::getImage() const
{
    restorePixels();
    return image_;
}

const uint8_t* Texture2D::pixelsForCopy()
{
    return restorePixels() ? image_.data() : nullptr;
}

void Texture2D::pixelsCopied()
{
    // Only a picture with a file can be had again; pixels made in memory (text, drawn pictures) stay.
    if (path_.empty() || image_.empty())
        return;
    image_ = Image();
    view_.pixels = nullptr;
}

} // namespace zen
