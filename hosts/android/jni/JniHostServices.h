#pragma once
// The Android host's services: static methods of the host's Java classes, called through JNI.

#include <string>

#include "game/platform/CHostServices.h"

/// Calls com.android.jni.utils.JniUtil and com.android.pay.PayHelper. A missing class or method
/// is logged ("No function named ... in jni !") and the call gives its default.
class JniHostServices : public CHostServices {
public:
    /// JniUtil.getDeviceId(); "" on failure.
    std::string getDeviceId() override;
    /// JniUtil.showExitWarning().
    bool showExitWarning() override;
    /// JniUtil.vibrat().
    bool vibrat() override;
    /// JniUtil.playVideo(path).
    bool playVideo(const std::string& path) override;
    /// PayHelper.purchase(index); false when it is missing or threw (the charge did not start).
    bool purchase(int index) override;
    /// PayHelper.getCharge(), then HuaweiCharge.getPriceDesc(index) on it; "" on failure.
    std::string getPriceDesc(int index) override;
};
