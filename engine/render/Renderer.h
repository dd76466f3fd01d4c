#pragma once
// The drawing backend interface: the scene graph emits quads and fans, a backend draws them.
//
// Conventions every backend follows:
// - Positions arrive in design units after the node's world transform (y up). The renderer maps
//   them to frame pixels with its design transform: pixel = offset + design × scale (y up), then
//   flips to the target's rows (y down).
// - Pictures keep straight (non-premultiplied) alpha. The normal blend function is therefore
//   (source alpha, one minus source alpha); additive is (source alpha, one); "premultiplied"
//   (one, one minus source alpha) is for pictures whose colours were multiplied by their alpha.
// - A vertex colour multiplies the texel: rgb tints, alpha is the opacity.
// - Draw order is call order (the scene-graph visit order).

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>

namespace zen {

// GL-style blend factors, with the numbers OpenGL gives them, so the game can name them as it does.
constexpr uint32_t kBlendZero = 0;
constexpr uint32_t kBlendOne = 1;
constexpr uint32_t kBlendSrcColor = 0x0300;
constexpr uint32_t kBlendOneMinusSrcColor = 0x0301;
constexpr uint32_t kBlendSrcAlpha = 0x0302;         // 770
constexpr uint32_t kBlendOneMinusSrcAlpha = 0x0303; // 771
constexpr uint32_t kBlendDstAlpha = 0x0304;
constexpr uint32_t kBlendOneMinusDstAlpha = 0x0305;
constexpr uint32_t kBlendDstColor = 0x0306;
constexpr uint32_t kBlendOneMinusDstColor = 0x0307;

/// A blend function: result = source × src factor + destination × dst factor.
struct BlendFunc {
    uint32_t src = kBlendSrcAlpha;         ///< source factor (a kBlend… constant)
    uint32_t dst = kBlendOneMinusSrcAlpha; ///< destination factor (a kBlend… constant)

    constexpr BlendFunc() = default;
    constexpr BlendFunc(uint32_t s, uint32_t d) : src(s), dst(d) {}
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    /// (770, 771): straight-alpha pictures over what lies below; the default of every sprite.
    static constexpr BlendFunc normal() { return {kBlendSrcAlpha, kBlendOneMinusSrcAlpha}; }
    /// (770, 1): adds the picture's light to what lies below (glows, explosions).
    static constexpr BlendFunc additive() { return {kBlendSrcAlpha, kBlendOne}; }
    /// (1, 771): pictures whose colours are already multiplied by their alpha.
    static constexpr BlendFunc premultiplied() { return {kBlendOne, kBlendOneMinusSrcAlpha}; }
    /// (1, 0): copies the picture, alpha included, ignoring what lies below.
    static constexpr BlendFunc opaque() { return {kBlendOne, kBlendZero}; }
};

/// How a texture is sampled between texels.
enum class TextureFilter { Linear, Nearest };
/// What texture coordinates outside [0, 1] read: the edge texel, or the picture again.
enum class TextureWrap { Clamp, Repeat };

/// Sampling parameters of a texture.
struct TextureParams {
    TextureFilter filter = TextureFilter::Linear; ///< magnification and minification filter
    TextureWrap wrapS = TextureWrap::Clamp;       ///< horizontal wrap
    TextureWrap wrapT = TextureWrap::Clamp;       ///< vertical wrap
    constexpr bool operator==(const TextureParams& o) const
    {
        return filter == o.filter && wrapS == o.wrapS && wrapT == o.wrapT;
    }
    constexpr bool operator!=(const TextureParams& o) const { return !(*this == o); }
};

/// Hands a renderer a texture's pixels when it needs them, for a texture that lets its pixels go
/// once a renderer holds a copy (a picture decoded from a file can be decoded again).
class TexturePixelSource {
public:
    /// The pixels (RGBA, straight alpha, top row first), decoded again when they were let go; null
    /// (logged) when they cannot be had. Valid until the next call of pixelsCopied.
    virtual const uint8_t* pixelsForCopy() = 0;
    /// A renderer has copied the pixels: the source may let its own go.
    virtual void pixelsCopied() = 0;

protected:
    ~TexturePixelSource() = default;
};

/// What a renderer reads from a texture. The texture object owns the pixels; a backend makes its
/// own copy on first use and again whenever `version` changes, reading them through
/// Renderer::pixelsForCopy and saying so with Renderer::pixelsCopied.
struct TextureView {
    uint64_t id = 0;                      ///< unique per texture object (0: none)
    uint32_t version = 0;                 ///< bumped whenever the pixels change
    int width = 0;                        ///< pixels
    int height = 0;                       ///< pixels
    const uint8_t* pixels = nullptr;      ///< RGBA, 4 bytes per pixel, straight alpha, top row first; null when let go
    TextureParams params;                 ///< sampling
    TexturePixelSource* source = nullptr; ///< where the pixels come from when `pixels` was let go (null: never)
};

/// One corner of a drawn shape.
struct Vertex {
    Vec2 pos;      ///< design units, world space (y up)
    Vec2 uv;       ///< texture coordinates: (0, 0) top-left of the picture, (1, 1) bottom-right
    Color4B color; ///< multiplies the texel (alpha = opacity)
};

/// A textured quad. Drawn as the triangles (bl, br, tl) and (br, tr, tl).
struct Quad {
    Vertex bl, br, tl, tr; ///< bottom-left, bottom-right, top-left, top-right corners
};

/// Receives one frame's drawing from the scene-graph visit, in design units.
class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Starts a frame (clears to the clear colour, black by default).
    virtual void beginFrame() = 0;
    /// Ends the frame (presents it, or keeps it for a screenshot).
    virtual void endFrame() = 0;

    /// Draws a textured quad with `blend`.
    virtual void drawQuad(const TextureView& texture, const Quad& quad, const BlendFunc& blend) = 0;
    /// Draws an untextured quad of one colour (colour layers); corners in design units, world space.
    virtual void drawSolidQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color4B& color,
                               const BlendFunc& blend = BlendFunc::normal()) = 0;
    /// Draws a textured triangle fan: vertex 0 is the hub, triangles (0, i, i + 1). `count` ≥ 3.
    virtual void drawTriangleFan(const TextureView& texture, const Vertex* vertices, int count,
                                 const BlendFunc& blend) = 0;
    /// Restricts drawing to `worldRect` (design units, world space), intersected with the current
    /// clip, until the matching popClipRect.
    virtual void pushClipRect(const Rect& worldRect) = 0;
    /// Restores the clip that was in force before the last pushClipRect.
    virtual void popClipRect() = 0;

    /// Sets the target size in pixels (the window's drawable size or the off-screen picture's).
    virtual void setFrameSize(int width, int height);
    /// Target width in pixels.
    int getFrameWidth() const { return frameWidth_; }
    /// Target height in pixels.
    int getFrameHeight() const { return frameHeight_; }
    /// Sets the design → frame mapping: pixel (y up) = offset + design × scale.
    void setDesignTransform(float scaleX, float scaleY, const Vec2& offsetPixels);
    /// Horizontal design-to-pixel scale.
    float getScaleX() const { return scaleX_; }
    /// Vertical design-to-pixel scale.
    float getScaleY() const { return scaleY_; }
    /// Pixel offset of design point (0, 0), y up.
    const Vec2& getOffset() const { return offset_; }
    /// Frame pixel (x right, y down from the top row) of a design point.
    Vec2 designToPixel(const Vec2& design) const
    {
        return {offset_.x + design.x * scaleX_, static_cast<float>(frameHeight_) - (offset_.y + design.y * scaleY_)};
    }
    /// Colour the frame is cleared to at beginFrame.
    void setClearColor(const Color4B& c) { clearColor_ = c; }
    const Color4B& getClearColor() const { return clearColor_; }

    /// True when the target goes on showing the last frame drawn while no new one is drawn; the
    /// director then draws a frame only when it differs from the one before. False by default.
    virtual bool keepsUndrawnFrame() const { return false; }

    /// A rectangle of target pixels: x right, y down from the top row.
    struct PixelClip {
        int x = 0, y = 0, w = 0, h = 0;
    };
    /// True when the backend can keep a base: the picture of a frame's first commands (its clear
    /// included), from which a later frame that begins with the same commands is redrawn in part.
    /// The director steers it frame by frame (buildBaseNextFrame, reuseBaseNextFrame). False by default.
    virtual bool keepsFrameBase() const { return false; }
    /// Commands in the kept base; 0 when there is none.
    std::size_t baseCommands() const { return baseCommands_; }
    /// The next frame also keeps the picture of its first `commands` commands as the new base.
    void buildBaseNextFrame(std::size_t commands)
    {
        nextFrame_ = NextFrame::BuildBase;
        nextBaseCommands_ = commands;
    }
    /// The next frame begins with the base's commands, and the rest of it and of the frame before
    /// touch no pixel outside `area`: the backend puts back `area` from the base, leaves out the
    /// base's commands and draws the rest over it.
    void reuseBaseNextFrame(const PixelClip& area)
    {
        nextFrame_ = NextFrame::ReuseBase;
        reuseArea_ = area;
    }

    /// The pixels of `view` to copy: from its source when it has one (the view may be a copy taken
    /// before the pixels were let go), else its own; null when there are none.
    static const uint8_t* pixelsForCopy(const TextureView& view)
    {
        return view.source ? view.source->pixelsForCopy() : view.pixels;
    }
    /// Tells the source of `view` that a backend has copied its pixels.
    static void pixelsCopied(const TextureView& view)
    {
        if (view.source)
            view.source->pixelsCopied();
    }
    /// True when `view` can be drawn: an id, a size, and pixels now or from a source.
    static bool drawable(const TextureView& view)
    {
        return view.id != 0 && (view.pixels || view.source) && view.width > 0 && view.height > 0;
    }

    /// Drops whatever this backend made from texture `id` (its pixels are going away).
    virtual void forgetTexture(uint64_t id) { (void)id; }
    /// Tells every live renderer that texture `id` is gone (texture objects call it when destroyed).
    static void textureDestroyed(uint64_t id);
    /// A new unique texture id (never 0).
    static uint64_t newTextureId();

protected:
    /// What the director asked of the frame now beginning; backends call it once in beginFrame.
    enum class NextFrame { Whole, BuildBase, ReuseBase };
    NextFrame takeNextFrame()
    {
        const NextFrame n = nextFrame_;
        nextFrame_ = NextFrame::Whole;
        return n;
    }
    /// Commands of the base asked for by buildBaseNextFrame.
    std::size_t nextBaseCommands() const { return nextBaseCommands_; }
    /// The area given to reuseBaseNextFrame.
    const PixelClip& reuseArea() const { return reuseArea_; }
    /// Records how many commands the kept base holds (0: none kept).
    void setBaseCommands(std::size_t n) { baseCommands_ = n; }

    /// `worldRect` (design units, world space) in target pixels, rounded to the nearest pixel edge
    /// as every backend rounds its clips (so they all clip the same rows and columns), and cut to
    /// `outer` when one is given. Never negative in size.
    PixelClip clipInPixels(const Rect& worldRect, const PixelClip* outer) const;

    int frameWidth_ = 640;
    int frameHeight_ = 960;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    Vec2 offset_;
    Color4B clearColor_{0, 0, 0, 255};

private:
    NextFrame nextFrame_ = NextFrame::Whole;
    std::size_t nextBaseCommands_ = 0;
    std::size_t baseCommands_ = 0;
    PixelClip reuseArea_;
};

} // namespace zen
