#pragma once
// A picture held for drawing: its pixels, its size and how it is sampled.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <string>

namespace zen {

/// A texture: the decoded pixels (kept, so every renderer can make its copy whenever it needs one)
/// and the sampling parameters. Its size is known without any renderer.
class Texture2D : public Ref {
public:
    /// A texture holding `image`; null (logged) when the image is empty.
    static Texture2D* createWithImage(Image image);
    /// A texture decoded from the picture file `name` (resolved through FileUtils; not cached);
    /// null (logged) when it cannot be read.
    static Texture2D* createWithFile(const std::string& name);
    /// A texture holding `image`, already decoded from the file at `path` (its getPath); null
    /// (logged) when the image is empty.
    static Texture2D* createWithDecodedFile(Image image, const std::string& path);
    ~Texture2D() override;

    /// Width in pixels.
    int getPixelWidth() const { return image_.width(); }
    /// Height in pixels.
    int getPixelHeight() const { return image_.height(); }
    /// Size in design units (pictures are drawn 1:1).
    Size getContentSize() const { return {static_cast<float>(image_.width()), static_cast<float>(image_.height())}; }
    /// The pixels.
    const Image& getImage() const { return image_; }
    /// Replaces the pixels (renderers upload them again on next use); an empty image is allowed.
    void setImage(Image image);
    /// The file this texture was decoded from ("" when made from an image).
    const std::string& getPath() const { return path_; }

    /// Sampling parameters.
    const TextureParams& getParams() const { return view_.params; }
    void setParams(const TextureParams& params) { view_.params = params; }
    /// Sets the filter (linear or nearest).
    void setFilter(TextureFilter filter) { view_.params.filter = filter; }
    /// Sets the horizontal and vertical wrap (clamp or repeat).
    void setWrap(TextureWrap s, TextureWrap t)
    {
        view_.params.wrapS = s;
        view_.params.wrapT = t;
    }

    /// What renderers read: id, version, size, pixels, parameters.
    const TextureView& view() const { return view_; }
    /// Unique id of this texture.
    uint64_t getId() const { return view_.id; }

private:
    Texture2D();
    void refreshView();

    Image image_;
    std::string path_;
    TextureView view_;
};

} // namespace zen
