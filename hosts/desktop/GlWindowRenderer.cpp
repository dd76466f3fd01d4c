#include "hosts/desktop/GlWindowRenderer.h"

#if defined(ZR_HAVE_GL_RENDERER)

#include "engine/base/Log.h"
#include "engine/render/SdlSupport.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace zen {

namespace {

// An ES 2 context first; a desktop GL 2.1 context has every call the renderer makes, for drivers
// without ES on the desktop.
bool makeContext(SDL_Window* window, SDL_GLContext& out)
{
    struct Attempt {
        int profile, major, minor;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0}, {SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 2, 1}};
    for (const Attempt& a : attempts) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        out = SDL_GL_CreateContext(window);
        if (out)
            return true;
    }
    return false;
}

} // namespace

void GlWindowRenderer::prepareWindow()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::unique_ptr<GlWindowRenderer> GlWindowRenderer::create(SDL_Window* window, bool vsync)
{
    if (!window) {
        log("Cannot make a GL renderer without a window.");
        return nullptr;
    }
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
        log("The window was not made for OpenGL.");
        return nullptr;
    }
    SDL_GLContext context = nullptr;
    if (!makeContext(window, context)) {
        log("Cannot create a GL context for the window: %s.", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<GlWindowRenderer> r(new GlWindowRenderer());
    r->window_ = window;
    r->context_ = context;
    // The renderer calls GL through the ES 2 library; with no context behind those entry points
    // nothing would draw, so make sure they answer before relying on them.
    const char* version = r->versionText();
    if (!version || !*version) {
        log("The window's GL context does not answer through the GL ES 2 library.");
        return nullptr;
    }
    // Adaptive sync where the driver has it, else plain sync; pacing covers drivers without either.
    if (vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    else if (!vsync)
        SDL_GL_SetSwapInterval(0);
    int w = 0, h = 0;
    r->drawableSize(w, h);
    r->setFrameSize(w, h);
    r->setPresentCallback([window] { SDL_GL_SwapWindow(window); });
    return r;
}

GlWindowRenderer::~GlWindowRenderer()
{
    if (!context_)
        return;
    SDL_GL_MakeCurrent(window_, context_);
    releaseGlObjects();
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
}

void GlWindowRenderer::drawableSize(int& width, int& height) const
{
    width = height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

const char* GlWindowRenderer::versionText() const
{
    return reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

const char* GlWindowRenderer::rendererText() const
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return text ? text : "";
}

bool GlWindowRenderer::drawsInSoftware() const
{
    return sdl::isSoftwareRasteriser(rendererText());
}

} // namespace zen

#endif
