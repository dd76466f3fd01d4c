#pragma once
// A picture held for drawing: its pixels, its size and how it is sampled.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <memory>
#include <string>

namespace zen {

class PendingImage;

/// A texture: the pixels and the sampling parameters. Its size is known without any renderer. A
/// texture decoded from a picture file lets its pixels go once a renderer has copied them and
/// decodes the file again when a renderer (a new one, or one whose GL context was lost) or a caller
/// asks for them; one made from an image keeps its pixels. One made while its file is still being
/// decoded (createDecoding) knows its size from the file's header and waits for the pixels when
/// they are first needed.
class Texture2D : public Ref, public TexturePixelSource {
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
    int getPixelWidth() const { return view_.width; }
    /// Height in pixels.
    int getPixelHeight() const { return view_.height; }
    /// Size in design units (pictures are drawn 1:1).
    Size getContentSize() const { return {static_cast<float>(view_.width), static_cast<float>(view_.height)}; }
    /// The pixels (waited for while still decoding, decoded from the file again if they were let
    /// go; empty if that fails).
    const Image& getImage() const;
    /// True while the pixels are still being decoded.
    bool isDecoding() const { return pending_ != nullptr; }
    /// True while the pixels are in memory (false while decoding, and once let go after a renderer
    /// copied them).
    bool holdsPixels() const { return !image_.empty(); }
    /// Bytes of pixels held in memory now.
    std::size_t heldPixelBytes() const { return image_.byteSize(); }
    /// Bytes of the pixels when held: width × height × 4.
    std::size_t pixelBytes() const
    {
        return static_cast<std::size_t>(view_.width) * static_cast<std::size_t>(view_.height) * 4;
    }

    /// Replaces the pixels (renderers upload them again on next use; the texture no longer stands
    /// for its file and keeps these pixels); an empty image is allowed.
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

    /// What renderers read: id, version, size, pixels, parameters, and this texture as the pixels'
    /// source (waited for while still decoding).
    const TextureView& view() const
    {
        settle();
        return view_;
    }

    /// The pixels for a renderer to copy, decoded again if they were let go; null (logged) when the
    /// file can no longer be read.
    const uint8_t* pixelsForCopy() override;
    /// A renderer has copied the pixels: a texture decoded from a file lets them go.
    void pixelsCopied() override;
    /// Unique id of this texture.
    uint64_t getId() const { return view_.id; }

private:
    Texture2D();
    void refreshView();
    /// Decodes the file again when the pixels were let go; false when they are not there after.
    bool restorePixels() const;
    /// Takes the pixels of a pending decode, waiting for them.
    void settle() const
    {
        if (pending_)
            const_cast<Texture2D*>(this)->takePending();
    }
    void takePending();

    mutable Image image_;
    std::string path_;
    mutable TextureView view_;
    std::shared_ptr<PendingImage> pending_; ///< the decode of the pixels, until they are taken
    int pendingWidth_ = 0;                  ///< size from the file's header, while decoding
    int pendingHeight_ = 0;
};

} // namespace zen
