/*
 * Builds an off-screen OpenGL ES 2 context in steps: display, configuration, context, pbuffer,
 * then making them current. The constructor and later calls to create() take the same path, and
 * create() begins with destroy(), so it can replace a live context. The display is shared by the
 * whole process, while the context and surface belong to one object. A step that fails leaves its
 * reason in error_ and the context handle null, which is what ok() tests.
 */
#include "tests/support/EglTestContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace zrtest {

namespace {

std::string eglFailure(const char* what)
{
    // eglGetError also resets the stored error, so this must run straight after the failed call,
    // before any other EGL call.
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return text;
}

// One display for the whole process, initialised once and never terminated: terminating it
// would take down every context made on it, and Mesa keeps it cheaply.
EGLDisplay sharedDisplay(std::string& error)
{
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    static bool tried = false;
    // The flag is set before the attempt, so a failure is final too: later callers get the same
    // null display and the same stored reason.
    if (!tried) {
        tried = true;
        // Querying without a display lists the client extensions; the result is null where EGL
        // does not support that, hence the check before strstr.
        const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        // The surfaceless platform needs neither X nor a GPU; the default display is the fallback.
        if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
            auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
                eglGetProcAddress("eglGetPlatformDisplayEXT"));
            if (getPlatformDisplay)
                display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            // A surfaceless display that will not initialise is dropped here, which sends control
            // to the default display below.
            if (display != EGL_NO_DISPLAY && !eglInitialize(display, nullptr, nullptr))
                display = EGL_NO_DISPLAY;
        }
        if (display == EGL_NO_DISPLAY) {
            display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
            if (display != EGL_NO_DISPLAY && !eglInitialize(display, nullptr, nullptr)) {
                failure = eglFailure("eglInitialize");
                display = EGL_NO_DISPLAY;
            } else if (display == EGL_NO_DISPLAY) {
                failure = "no EGL display";
            }
        }
    }
    error = failure;
    return display;
}

} // namespace

EglTestContext::EglTestContext(int width, int height) : width_(width), height_(height)
{
    create();
}

EglTestContext::~EglTestContext()
{
    destroy();
}

bool EglTestContext::create()
{
    destroy();
    error_.clear();
    EGLDisplay display = sharedDisplay(error_);
    if (display == EGL_NO_DISPLAY)
        return false;
    display_ = display;
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count must be checked as well.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        error_ = "no EGL configuration with an RGBA8 pbuffer and GL ES 2";
        return false;
    }
    config_ = config;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error_ = eglFailure("eglBindAPI");
        return false;
    }
    // Without this attribute EGL would create an ES 1 context.
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error_ = eglFailure("eglCreateContext");
        return false;
    }
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
    if (surface == EGL_NO_SURFACE) {
        error_ = eglFailure("eglCreatePbufferSurface");
        // The handles are still locals that destroy() cannot see, so each failure path from here
        // on releases them itself.
        eglDestroyContext(display, context);
        return false;
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        error_ = eglFailure("eglMakeCurrent");
        eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        return false;
    }
    context_ = context;
    surface_ = surface;
    return true;
}

void EglTestContext::destroy()
{
    if (!display_)
        return;
    // EGL defers destroying a context or surface that is still current, so both are released
    // first.
    if (context_ || surface_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_)
        eglDestroySurface(display_, surface_);
    if (context_)
        eglDestroyContext(display_, context_);
    // Cleared handles make a second destroy() harmless; display_ stays because the display
    // outlives the context.
    surface_ = nullptr;
    context_ = nullptr;
}

} // namespace zrtest
