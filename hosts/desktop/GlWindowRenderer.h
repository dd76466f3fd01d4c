#pragma once
// The desktop window drawn with the GL renderer: an OpenGL ES 2 context on the SDL window (or,
// where the driver offers no ES context, a desktop GL one with the same calls).

#if defined(ZR_HAVE_GL_RENDERER)

#include "engine/render/GlRenderer.h"

#include <SDL.h>

#include <memory>

namespace zen {

/// A GlRenderer that owns the window's GL context and swaps the window's buffers after each frame.
class GlWindowRenderer : public GlRenderer {
public:
    /// Asks SDL for an ES 2 context with 8-bit colour; call before creating the window (with
    /// SDL_WINDOW_OPENGL).
    static void prepareWindow();
    /// A renderer with a new GL context for `window` (which the caller keeps), synchronised to the
    /// display's refresh when `vsync`. Null (logged) when no usable context can be made.
    static std::unique_ptr<GlWindowRenderer> create(SDL_Window* window, bool vsync);
    /// Deletes the GL objects, then the context.
    ~GlWindowRenderer() override;

    /// The window's drawable size in pixels (larger than its size in points with high DPI).
    void drawableSize(int& width, int& height) const;
    /// What the context is ("OpenGL ES 3.2 Mesa …"), for the log.
    const char* versionText() const;
    /// What draws ("llvmpipe (LLVM 15.0.6, 256 bits)", a GPU's name), for the log.
    const char* rendererText() const;
    /// True when the context draws with one of Mesa's software rasterisers (no GPU behind it).
    bool drawsInSoftware() const;
    /// The window goes on showing the last frame swapped in, so an unchanged frame need not be
    /// drawn (a screenshot draws its own frame).
    bool keepsUndrawnFrame() const override { return true; }

private:
    GlWindowRenderer() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

} // namespace zen

#endif
