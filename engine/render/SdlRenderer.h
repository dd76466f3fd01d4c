#pragma once
// The SDL2 backend: draws through SDL_Renderer (SDL_RenderGeometry) into a window or into an
// off-screen software surface (screenshots and pixel tests without a display).

#include "engine/render/QuadTiling.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace zen {

class Image;

/// Draws with SDL2. Blend functions SDL has built in are used as such; others become custom
/// blend modes where the backend supports them, else the nearest built-in mode.
class SdlRenderer : public Renderer {
public:
    /// A renderer for `window` (which the caller keeps), hardware-accelerated when possible,
    /// synchronised to the display's refresh when `vsync`. Null (logged) on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
    /// A renderer drawing with SDL's software rasteriser straight into `window`'s own picture
    /// (which the caller keeps), which stays as drawn between frames; a frame sends the window only
    /// the part it redrew. Null (logged) on failure.
    static std::unique_ptr<SdlRenderer> createForWindowSurface(SDL_Window* window);
    /// A renderer drawing into a software surface of `width` × `height` pixels. Null (logged) on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;

    void beginFrame() override;
    void endFrame() override;
    void drawQuad(const TextureView& texture, const Quad& quad, const BlendFunc& blend) override;
    void drawSolidQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color4B& color,
                       const BlendFunc& blend = BlendFunc::normal()) override;
    void drawTriangleFan(const TextureView& texture, const Vertex* vertices, int count,
                         const BlendFunc& blend) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;
    /// Window: records the drawable size. Off-screen: replaces the target picture (cleared to black).
    /// Window picture: takes the window's picture anew when its size changed.
    void setFrameSize(int width, int height) override;
    void forgetTexture(uint64_t id) override;

    /// The window keeps what was presented last and the off-screen surface what was drawn last; a
    /// capture waiting for the next frame wants that frame drawn.
    bool keepsUndrawnFrame() const override { return !captureRequested_; }
    /// Off-screen and in the window's picture: the base is a picture of the target's format, and a
    /// frame redrawn from it sends the window only the part it put back.
    bool keepsFrameBase() const override { return surface_ != nullptr; }

    /// True when drawing into an off-screen surface.
    bool isOffscreen() const { return surface_ != nullptr && !surfaceWindow_; }
    /// True when drawing into a window's own picture with the software rasteriser.
    bool drawsIntoWindowSurface() const { return surfaceWindow_ != nullptr; }
    /// The size in pixels of what this renderer draws into, as the window or surface is now.
    void outputSize(int& width, int& height) const;
    /// True when the backend accepts custom blend modes (else built-in modes stand in).
    bool supportsCustomBlend() const { return customBlend_; }
    /// Window: the next endFrame keeps a copy of the frame before presenting it.
    void requestCapture() { captureRequested_ = true; }
    /// The drawn picture: off-screen, the target as it is now; window, the last captured frame.
    /// False when there is nothing to read.
    bool readPixels(Image& out);
    /// Writes readPixels' picture as a PNG file. False (logged) on failure.
    bool savePng(const std::string& path);
    /// Frames so far that were redrawn from the base in part only.
    std::size_t framesDrawnFromBase() const { return partFrames_; }
    /// Geometry submissions sent to SDL during the last frame (after batching).
    std::size_t submissionsLastFrame() const { return submissionsLast_; }
    /// Textures this renderer holds copies of.
    std::size_t textureCount() const { return textures_.size(); }
    /// The SDL renderer (for the host's use).
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    struct TextureEntry {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        int width = 0, height = 0;
        TextureParams params;
        bool paramsSet = false;
        bool opaque = false; // every texel's alpha is 255 (found at upload)
        // The whole picture scaled once to the size it is drawn at (big pictures drawn whole only)
        SDL_Texture* scaled = nullptr;
        int scaledWidth = 0, scaledHeight = 0;
        uint32_t scaledVersion = 0;
    };
    SdlRenderer();
    bool probeCustomBlend();
    SDL_Texture* textureFor(const TextureView& view, TextureEntry** entry = nullptr);
    int blendModeFor(const BlendFunc& blend) const;
    /// The blend mode of a quad of `entry`: no blending for an opaque picture drawn fully opaque
    /// with a function that then copies it anyway.
    int quadBlendMode(const TextureEntry& entry, const Quad& quad, const BlendFunc& blend) const;
    /// For a big picture drawn whole, unturned and scaled, the picture scaled once to that size
    /// (made or remade here), with the quad's pixel corner and size in `at`; else null.
    SDL_Texture* prescaledFor(const TextureView& view, TextureEntry& entry, const Quad& quad, SDL_FRect& at);
    /// Frees an entry's SDL textures.
    static void destroyEntry(TextureEntry& entry);
    /// True when `quad` (design units) covers every pixel of the target, sides along its edges.
    bool coversFrame(const Quad& quad) const;
    /// Clears the target if the frame's clear is still to be done.
    void clearIfPending();
    /// Makes base_ the target's size and format; false (logged once) when it cannot be made.
    bool ensureBase();
    /// Counts a command; true when it is one of the base's and not drawn again this frame.
    bool inBase();
    /// The base is drawn: keeps it and goes on drawing into the target, starting from a copy of it.
    void finishBase();
    void dropBase();
    /// Draws into `surface` (null: nothing) with a new software renderer; false (logged) on failure.
    bool useSurface(SDL_Surface* surface);
    void batchFor(SDL_Texture* texture, int blendMode);
    void appendQuad(const Quad& q);
    void flush();
    void applyClip();
    void destroyTextures();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;         // off-screen target or the window's picture, else null
    SDL_Window* surfaceWindow_ = nullptr;    // the window whose picture surface_ is (SDL owns it)
    PixelClip drawnArea_;                    // the part this frame put back from the base
    bool drawnWhole_ = true;                 // this frame drew everything
    SDL_Texture* base_ = nullptr;            // the picture of a frame's first commands, clear included
    NextFrame frameMode_ = NextFrame::Whole; // what this frame still does with the base
    std::size_t command_ = 0;                // commands of this frame so far
    std::size_t frameBase_ = 0;              // commands of the base this frame builds or reuses
    bool baseFailed_ = false;                // the base could not be made: frames are drawn whole
    bool customBlend_ = false;
    bool captureRequested_ = false;
    bool clearPending_ = false; // beginFrame's clear, put off until the first drawing needs it
    std::unique_ptr<Image> captured_;
    std::unordered_map<uint64_t, TextureEntry> textures_;
    int maxTextureWidth_ = 0, maxTextureHeight_ = 0;

    // The batch being collected: consecutive draws with one texture and one blend mode.
    SDL_Texture* batchTexture_ = nullptr;
    int batchBlend_ = -1;
    struct Batch;
    std::unique_ptr<Batch> batch_; // vertices and indices waiting for SDL_RenderGeometry
    std::vector<PixelClip> clips_;
    bool clipEmpty_ = false;
    std::size_t submissions_ = 0, submissionsLast_ = 0;
    std::size_t partFrames_ = 0;
    QuadPieces pieces_;
};

} // namespace zen
