#pragma once
// The OpenGL ES 2 backend: draws into whatever GL context is current (the phone's GL view, a
// desktop window's context, an EGL pbuffer in tests), batched by texture and blend function.

#include "engine/render/QuadTiling.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zen {

class Image;

/// Draws with OpenGL ES 2.0 (or a desktop GL context that offers the same calls). Every GL object
/// is made on first use in the context current at that time; textures are copied from their
/// TextureView on first use and again whenever `version` changes. After the context is lost,
/// contextRecreated() forgets every GL name, and the next frame rebuilds them from the views
/// (a texture that let its pixels go after the first upload decodes its picture file again).
class GlRenderer : public Renderer {
public:
    /// A renderer for the GL context current now (nothing is made until the first frame).
    GlRenderer();
    /// Deletes the GL objects it made; the context must still be current.
    ~GlRenderer() override;

    void beginFrame() override;
    void endFrame() override;
    void drawQuad(const TextureView& texture, const Quad& quad, const BlendFunc& blend) override;
    void drawSolidQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color4B& color,
                       const BlendFunc& blend = BlendFunc::normal()) override;
    void drawTriangleFan(const TextureView& texture, const Vertex* vertices, int count,
                         const BlendFunc& blend) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;
    void forgetTexture(uint64_t id) override;

    /// The old context is gone with everything in it: forgets every GL name without deleting it;
    /// shaders, buffers and textures are made again in the current context on next use.
    void contextRecreated();
    /// Deletes every GL object it made while their context is still current (before the owner of
    /// the context destroys it); they are made again on next use.
    void releaseGlObjects();
    /// Called at the end of every endFrame (a window swaps its buffers here); null for none.
    void setPresentCallback(std::function<void()> present) { present_ = std::move(present); }
    /// The next endFrame keeps a copy of the frame before presenting it.
    void requestCapture() { captureRequested_ = true; }
    /// The framebuffer as it is now (pending draws included), top row first. False when the
    /// renderer cannot draw.
    bool readPixels(Image& out);
    /// The frame kept by the last requested capture, or null.
    const Image* capturedFrame() const { return captured_.get(); }
    /// Writes the captured frame, or else the framebuffer as it is now, as a PNG file. False
    /// (logged) on failure.
    bool savePng(const std::string& path);

    /// True once the shaders and buffers exist in the current context (after a first frame).
    bool isReady() const { return program_ != 0; }
    /// Draw calls (glDrawElements) issued during the last finished frame.
    std::size_t drawCallsLastFrame() const { return drawCallsLast_; }
    /// Textures this renderer holds copies of.
    std::size_t textureCount() const { return textures_.size(); }

private:
    struct TextureEntry {
        uint32_t name = 0; // GL texture name, 0 when not made yet in this context
        uint32_t version = 0;
        int width = 0, height = 0;
        TextureParams params;
        bool paramsSet = false;
        bool refused = false; // too large for this context: not tried again until the pixels change
    };
    struct GlVertex {
        float x, y; // frame pixels, y up
        float u, v;
        uint8_t r, g, b, a;
    };
    bool ensureGl();
    uint32_t textureFor(const TextureView& view, bool& cutForWrap);
    void applyParams(TextureEntry& e, const TextureParams& params);
    void batchFor(uint32_t texture, const BlendFunc& blend, std::size_t vertices, std::size_t indices);
    void appendQuad(const Quad& q);
    void flush();
    void applyClip();
    void applyBlend(const BlendFunc& blend);

    // GL names in the current context (0: not made).
    uint32_t program_ = 0;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    uint32_t whiteTexture_ = 0;
    int locScale_ = -1;
    int locTexture_ = -1;
    bool glFailed_ = false; // the shaders would not build: draw nothing rather than retry every frame
    int maxTextureSize_ = 0;

    std::unordered_map<uint64_t, TextureEntry> textures_;

    // The batch being collected: consecutive draws with one texture and one blend function.
    uint32_t batchTexture_ = 0;
    BlendFunc batchBlend_;
    std::vector<GlVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<PixelClip> clips_;
    bool clipEmpty_ = false;
    bool inFrame_ = false;
    std::size_t drawCalls_ = 0, drawCallsLast_ = 0;
    std::unique_ptr<QuadPieces> pieces_; // large: kept off the stack and out of the object

    std::function<void()> present_;
    bool captureRequested_ = false;
    std::unique_ptr<Image> captured_;
};

} // namespace zen
