/*
 * Keeps the process's one Java virtual machine pointer and wraps the JNI calls the host bridge
 * makes, so that a failure comes back as null, false or an empty string with no Java exception
 * left pending. setJavaVM() must run first, since getEnv() derives each thread's environment from
 * that pointer and the other helpers take the environment as a parameter.
 */
#include "JniSupport.h"

#include "engine/base/Log.h"

namespace {
JavaVM* g_vm = nullptr;
}

void JniSupport::setJavaVM(JavaVM* vm)
{
    g_vm = vm;
}

JavaVM* JniSupport::getJavaVM()
{
    return g_vm;
}

JNIEnv* JniSupport::getEnv()
{
    if (!g_vm)
        return nullptr;
    void* env = nullptr;
    const jint rc = g_vm->GetEnv(&env, kJniVersion);
    if (rc == JNI_OK)
        return static_cast<JNIEnv*>(env);
    // Only a thread the virtual machine does not know yet is worth attaching; other results, such
    // as an unsupported version, fall through to the log.
    if (rc == JNI_EDETACHED && g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK)
        return static_cast<JNIEnv*>(env);
    zen::log("Cannot reach the Java environment of this thread.");
    return nullptr;
}

bool JniSupport::findStaticMethod(JNIEnv* env, const char* classPath, const char* name, const char* signature,
                                  jclass& cls, jmethodID& method)
{
    cls = nullptr;
    method = nullptr;
    if (!env)
        return false;
    cls = env->FindClass(classPath);
    if (!cls) {
        // A missing class raises NoClassDefFoundError, which must not reach the host.
        env->ExceptionClear();
        return false;
    }
    method = env->GetStaticMethodID(cls, name, signature);
    if (!method) {
        env->ExceptionClear();
        // The caller gets a class only together with a method; on success the local reference to
        // the class is the caller's.
        env->DeleteLocalRef(cls);
        cls = nullptr;
        return false;
    }
    return true;
}

bool JniSupport::clearException(JNIEnv* env)
{
    if (!env || !env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    zen::log("A host method threw an exception.");
    return true;
}

std::string JniSupport::toString(JNIEnv* env, jstring text)
{
    if (!env || !text)
        return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return std::string();
    }
    // Copied before the release, after which chars must not be read.
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

jstring JniSupport::newString(JNIEnv* env, const std::string& text)
{
    if (!env)
        return nullptr;
    jstring s = env->NewStringUTF(text.c_str());
    if (!s)
        env->ExceptionClear();
    return s;
}
