#include "JniHostServices.h"

#include "JniSupport.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kJniUtil = "com/android/jni/utils/JniUtil";
constexpr const char* kPayHelper = "com/android/pay/PayHelper";
constexpr const char* kHuaweiCharge = "com/android/pay/HuaweiCharge";

// The host's wording differs for two methods; both lines are kept as the host's logs know them.
void logMissing(const char* name, bool lowercase = false)
{
    zen::log("%s function named \"%s\" in jni !", lowercase ? "no" : "No", name);
}

// How a static void call went.
enum class CallResult { Missing, Threw, Done };

// Calls a static void method.
template <class... Args>
CallResult callStaticVoid(const char* classPath, const char* name, const char* signature, bool lowercase, Args... args)
{
    JNIEnv* env = JniSupport::getEnv();
    jclass cls = nullptr;
    jmethodID method = nullptr;
    if (!JniSupport::findStaticMethod(env, classPath, name, signature, cls, method)) {
        logMissing(name, lowercase);
        return CallResult::Missing;
    }
    env->CallStaticVoidMethod(cls, method, args...);
    const bool threw = JniSupport::clearException(env);
    env->DeleteLocalRef(cls);
    return threw ? CallResult::Threw : CallResult::Done;
}

// The call reached the host (whether or not the host's method threw).
template <class... Args>
bool reachedHost(Args... args)
{
    return callStaticVoid(args...) != CallResult::Missing;
}

} // namespace

std::string JniHostServices::getDeviceId()
{
    JNIEnv* env = JniSupport::getEnv();
    jclass cls = nullptr;
    jmethodID method = nullptr;
    if (!JniSupport::findStaticMethod(env, kJniUtil, "getDeviceId", "()Ljava/lang/String;", cls, method)) {
        logMissing("getDeviceId", true);
        return std::string();
    }
    auto id = static_cast<jstring>(env->CallStaticObjectMethod(cls, method));
    std::string out;
    if (!JniSupport::clearException(env))
        out = JniSupport::toString(env, id);
    if (id)
        env->DeleteLocalRef(id);
    env->DeleteLocalRef(cls);
    return out;
}

bool JniHostServices::showExitWarning()
{
    return reachedHost(kJniUtil, "showExitWarning", "()V", true);
}

bool JniHostServices::vibrat()
{
    return reachedHost(kJniUtil, "vibrat", "()V", false);
}

bool JniHostServices::playVideo(const std::string& path)
{
    JNIEnv* env = JniSupport::getEnv();
    jstring name = JniSupport::newString(env, path);
    if (!name)
        return false;
    const bool found = reachedHost(kJniUtil, "playVideo", "(Ljava/lang/String;)V", false, name);
    env->DeleteLocalRef(name);
    return found;
}

bool JniHostServices::purchase(int index)
{
    // A charge whose call threw has not started and will never be answered: the game must hear
    // it failed, or its waiting overlay would stay up (and a revive countdown stay frozen) for good.
    return callStaticVoid(kPayHelper, "purchase", "(I)V", false, static_cast<jint>(index)) == CallResult::Done;
}

std::string JniHostServices::getPriceDesc(int index)
{
    JNIEnv* env = JniSupport::getEnv();
    jclass payHelper = nullptr;
    jmethodID getCharge = nullptr;
    if (!JniSupport::findStaticMethod(env, kPayHelper, "getCharge", "()Lcom/android/pay/ICharge;", payHelper,
                                      getCharge)) {
        logMissing("getCharge");
        return std::string();
    }
    jobject charge = env->CallStaticObjectMethod(payHelper, getCharge);
    env->DeleteLocalRef(payHelper);
    if (JniSupport::clearException(env) || !charge)
        return std::string();

    std::string out;
    jclass huawei = env->FindClass(kHuaweiCharge);
    if (!huawei)
        env->ExceptionClear();
    jmethodID getPriceDesc = huawei ? env->GetMethodID(huawei, "getPriceDesc", "(I)Ljava/lang/String;") : nullptr;
    if (!getPriceDesc) {
        env->ExceptionClear();
        logMissing("getPriceDesc");
    } else if (env->IsInstanceOf(charge, huawei)) {
        // A method of HuaweiCharge may only be called on a HuaweiCharge: another host's charge
        // object simply has no price text.
        auto text = static_cast<jstring>(env->CallObjectMethod(charge, getPriceDesc, static_cast<jint>(index)));
        if (!JniSupport::clearException(env))
            out = JniSupport::toString(env, text);
        if (text)
            env->DeleteLocalRef(text);
    }
    if (huawei)
        env->DeleteLocalRef(huawei);
    env->DeleteLocalRef(charge);
    return out;
}
