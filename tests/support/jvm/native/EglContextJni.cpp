// The native side of zr.support.EglContext: one EGL test context per process, made current on the
// calling thread (the JVM test's GL thread), and a look at what was drawn into its pbuffer.
#include "tests/support/EglTestContext.h"

#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<zrtest::EglTestContext> g_context;
int g_width = 0;
int g_height = 0;

std::vector<uint8_t> readBack()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(g_width) * g_height * 4);
    glFinish();
    glReadPixels(0, 0, g_width, g_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_zr_support_EglContext_create(JNIEnv* env, jclass, jint width, jint height)
{
    if (g_context && g_context->ok())
        return env->NewStringUTF("a context is already current");
    g_width = width;
    g_height = height;
    if (!g_context)
        g_context = std::make_unique<zrtest::EglTestContext>(width, height);
    else
        g_context->create();
    return env->NewStringUTF(g_context->ok() ? "" : g_context->error().c_str());
}

JNIEXPORT void JNICALL Java_zr_support_EglContext_destroy(JNIEnv*, jclass)
{
    if (g_context)
        g_context->destroy();
}

JNIEXPORT jlong JNICALL Java_zr_support_EglContext_frameChecksum(JNIEnv*, jclass)
{
    if (!g_context || !g_context->ok())
        return -1;
    // FNV-1a over the pixels: equal frames give equal sums.
    uint64_t sum = 1469598103934665603ull;
    for (uint8_t b : readBack())
        sum = (sum ^ b) * 1099511628211ull;
    return static_cast<jlong>(sum & 0x7fffffffffffffffull);
}

JNIEXPORT jint JNICALL Java_zr_support_EglContext_litPixels(JNIEnv*, jclass)
{
    if (!g_context || !g_context->ok())
        return -1;
    const std::vector<uint8_t> pixels = readBack();
    jint lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] | pixels[i + 1] | pixels[i + 2])
            ++lit;
    return lit;
}

} // extern "C"
