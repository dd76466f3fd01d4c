#pragma once
// A picture held for drawing: its pixels, its size and how it is sampled.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace zen {

class PendingImage;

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
    /// A texture of the picture file at `path` that `pending` is still decoding: its size
    /// (`width` × `height`, from the file's header) holds at once, its pixels are waited for when
    /// first wanted. A picture that then fails to decode logs a line and stays transparent.
    static Texture2D* createDecoding(std::shared_ptr<PendingImage> pending, const std::string& path, int width,
                                     int height);
    ~Texture2D() override;

    /// Width in pixels.
    int getPixelWidth() const { return pending_ ? pendingWidth_ : image_.width(); }
    /// Height in pixels.
    int getPixelHeight() const { return pending_ ? pendingHeight_ : image_.height(); }
    /// Size in design units (pictures are drawn 1:1).
    Size getContentSize() const { return {static_cast<float>(getPixelWidth()), static_cast<float>(getPixelHeight())}; }
    /// The pixels (waited for while still decoding).
    const Image& getImage() const
    {
        settle();
        return image_;
    }
    /// True while the pixels are still being decoded.
    bool isDecoding() const { return pending_ != nullptr; }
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
    const TextureView& view() const
    {
        settle();
        return view_;
    }
    /// Unique id of this texture.
    uint64_t getId() const { return view_.id; }

private:
    Texture2D();
    void refreshView();
    /// Takes the pixels of a pending decode, waiting for them.
    void settle() const
    {
        if (pending_)
            const_cast<Texture2D*>(this)->takePending();
    }
    void takePending();

    Image image_;
    std::string path_;
    TextureView view_;
    std::shared_ptr<PendingImage> pending_; ///< the decode of the pixels, until they are taken
    int pendingWidth_ = 0;                  ///< size from the file's header, while decoding
    int pendingHeight_ = 0;
};

} // namespace zen
