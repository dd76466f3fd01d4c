#pragma once
// The Java virtual machine the library was loaded into, and the small JNI helpers the host
// bridge needs: environments, static-method lookups and strings.

#include <jni.h>

#include <string>

/// Process-wide access to the host's Java virtual machine.
class JniSupport {
public:
    /// The JNI version the library asks for when it is loaded.
    static constexpr jint kJniVersion = JNI_VERSION_1_4;

    /// Remembers the virtual machine (library load).
    static void setJavaVM(JavaVM* vm);
    /// The remembered virtual machine, or null.
    static JavaVM* getJavaVM();
    /// The environment of the calling thread, attaching the thread when needed; null without a VM.
    static JNIEnv* getEnv();

    /// A static method of `classPath` (slashes, e.g. "com/android/pay/PayHelper"); false (the
    /// pending Java error cleared) when the class or the method is missing.
    static bool findStaticMethod(JNIEnv* env, const char* classPath, const char* name, const char* signature,
                                 jclass& cls, jmethodID& method);
    /// Clears a pending Java exception; true when there was one (it is logged).
    static bool clearException(JNIEnv* env);
    /// UTF-8 text of a Java string ("" for null).
    static std::string toString(JNIEnv* env, jstring text);
    /// A new Java string holding UTF-8 `text`; null when it cannot be made.
    static jstring newString(JNIEnv* env, const std::string& text);

private:
    JniSupport() = delete;
};
