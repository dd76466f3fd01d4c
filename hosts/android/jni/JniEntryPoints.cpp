// The library's exported entry points: library load, the GL view's calls (surface, frames,
// touches, keys, lifecycle), the game's host callbacks and the host's diagnostics. Each runs on
// the thread that runs the frame loop.

#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "JniSupport.h"
#include "NativeRuntime.h"
#include "engine/base/Log.h"
#include "game/platform/CPlatformUtil.h"

namespace {
// What the load entry point answered the host (0 until the library has been loaded by a VM).
jint g_reportedVersion = 0;

// Fingers handed on per block: a fixed buffer, so a move costs no allocation.
constexpr jsize kTouchBlock = 16;

using TouchBatch = void (NativeRuntime::*)(const int*, const float*, const float*, int);

// Hands the fingers of three parallel Java arrays on in blocks. Arrays of different lengths are
// read up to the shortest; a missing array hands on nothing.
void forEachTouchBlock(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, TouchBatch batch)
{
    if (!env || !ids || !xs || !ys)
        return;
    const jsize count = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    jint blockIds[kTouchBlock];
    jfloat blockXs[kTouchBlock];
    jfloat blockYs[kTouchBlock];
    int outIds[kTouchBlock];
    for (jsize start = 0; start < count; start += kTouchBlock) {
        const jsize n = std::min(kTouchBlock, count - start);
        env->GetIntArrayRegion(ids, start, n, blockIds);
        env->GetFloatArrayRegion(xs, start, n, blockXs);
        env->GetFloatArrayRegion(ys, start, n, blockYs);
        if (JniSupport::clearException(env))
            return;
        for (jsize i = 0; i < n; ++i)
            outIds[i] = static_cast<int>(blockIds[i]);
        (NativeRuntime::instance().*batch)(outIds, blockXs, blockYs, static_cast<int>(n));
    }
}
} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    JniSupport::setJavaVM(vm);
    g_reportedVersion = JniSupport::kJniVersion;
    // Log lines go to the host's error stream and are kept for its diagnostics.
    zen::setLogSink([](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        NativeRuntime::instance().recordLog(line);
    });
    return g_reportedVersion;
}

// ---- the GL view (com.zen.lib.ZenRenderer) ------------------------------------------------

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeSetPaths(JNIEnv* env, jclass, jstring assets,
                                                                   jstring writable)
{
    NativeRuntime::instance().setPaths(JniSupport::toString(env, assets), JniSupport::toString(env, writable));
}

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height)
{
    NativeRuntime::instance().rendererInit(width, height);
}

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeSurfaceChanged(JNIEnv*, jclass, jint width, jint height)
{
    NativeRuntime::instance().surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeContextRecreated(JNIEnv*, jclass)
{
    NativeRuntime::instance().contextRecreated();
}

JNIEXPORT jboolean JNICALL Java_com_zen_lib_ZenRenderer_nativeIsLaunched(JNIEnv*, jclass)
{
    return NativeRuntime::instance().isLaunched() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeRender(JNIEnv*, jclass)
{
    NativeRuntime::instance().render();
}

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeTouchBegan(JNIEnv*, jclass, jint id, jfloat x, jfloat y)
{
    NativeRuntime::instance().touchBegan(id, x, y);
}

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeTouchesMoved(JNIEnv* env, jclass, jintArray ids,
                                                                       jfloatArray xs, jfloatArray ys)
{
    forEachTouchBlock(env, ids, xs, ys, &NativeRuntime::touchesMoved);
}

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeTouchEnded(JNIEnv*, jclass, jint id, jfloat x, jfloat y)
{
    NativeRuntime::instance().touchEnded(id, x, y);
}

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeTouchesCancelled(JNIEnv* env, jclass, jintArray ids,
                                                                           jfloatArray xs, jfloatArray ys)
{
    forEachTouchBlock(env, ids, xs, ys, &NativeRuntime::touchesCancelled);
}

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeOnPause(JNIEnv*, jclass)
{
    NativeRuntime::instance().pause();
}

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeOnResume(JNIEnv*, jclass)
{
    NativeRuntime::instance().resume();
}

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeKeyBack(JNIEnv*, jclass)
{
    NativeRuntime::instance().keyBack();
}

JNIEXPORT void JNICALL Java_com_zen_lib_ZenRenderer_nativeKeyMenu(JNIEnv*, jclass)
{
    NativeRuntime::instance().keyMenu();
}

// ---- the game's host callbacks ------------------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_android_pay_ICharge_purchaseFinished(JNIEnv*, jclass, jint index, jboolean ok)
{
    CPlatformUtil::sharedInstance()->purchaseFinished(index, ok == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_android_jni_utils_JniUtil_soundControl(JNIEnv*, jclass, jboolean on)
{
    CPlatformUtil::sharedInstance()->hostSoundControl(on == JNI_TRUE);
}

JNIEXPORT jstring JNICALL Java_com_android_jni_utils_JniUtil_getLocalString(JNIEnv* env, jclass, jstring key)
{
    if (!key)
        return JniSupport::newString(env, std::string());
    const std::string name = JniSupport::toString(env, key);
    return JniSupport::newString(env, CPlatformUtil::sharedInstance()->getLocalString(name.c_str()));
}

JNIEXPORT void JNICALL Java_com_android_jni_utils_JniUtil_videoDone(JNIEnv* env, jclass, jstring name)
{
    if (!name) {
        CPlatformUtil::sharedInstance()->videoDone(nullptr);
        return;
    }
    const std::string text = JniSupport::toString(env, name);
    CPlatformUtil::sharedInstance()->videoDone(text.c_str());
}

JNIEXPORT void JNICALL Java_com_android_pay_ChartboostHelper_completeRewardVideo(JNIEnv*, jclass)
{
    CPlatformUtil::sharedInstance()->completeRewardVideo();
}

JNIEXPORT void JNICALL Java_com_android_jni_utils_JniUtil_exitGame(JNIEnv*, jclass)
{
    CPlatformUtil::sharedInstance()->exitGame();
}

JNIEXPORT void JNICALL Java_com_android_jni_utils_JniUtil_download(JNIEnv*, jclass)
{
}

JNIEXPORT void JNICALL Java_com_android_jni_utils_JniUtil_ignore(JNIEnv*, jclass)
{
}

// ---- diagnostics (com.zen.lib.ZenDiagnostics) -----------------------------------------------------------

JNIEXPORT jint JNICALL Java_com_zen_lib_ZenDiagnostics_jniVersion(JNIEnv*, jclass)
{
    // Zero when no virtual machine is recorded, whatever the load entry point answered.
    return JniSupport::getJavaVM() ? g_reportedVersion : 0;
}

JNIEXPORT jstring JNICALL Java_com_zen_lib_ZenDiagnostics_query(JNIEnv* env, jclass, jstring name)
{
    return JniSupport::newString(env, NativeRuntime::instance().query(JniSupport::toString(env, name)));
}

JNIEXPORT jstring JNICALL Java_com_zen_lib_ZenDiagnostics_command(JNIEnv* env, jclass, jstring line)
{
    return JniSupport::newString(env, NativeRuntime::instance().command(JniSupport::toString(env, line)));
}

} // extern "C"
