#pragma once
// A GL ES 2 context without a display for tests: Mesa's EGL on the surfaceless platform (or the
// default display), drawing into a pbuffer.

#include <string>

namespace zrtest {

/// An ES 2 context with a `width` × `height` pbuffer, current on this thread while it lives.
/// Construction never fails loudly: check ok() and skip with error() when no EGL display exists.
class EglTestContext {
public:
    EglTestContext(int width, int height);
    ~EglTestContext();
    EglTestContext(const EglTestContext&) = delete;
    EglTestContext& operator=(const EglTestContext&) = delete;

    /// True while a context is current.
    bool ok() const { return context_ != nullptr; }
    /// Why the last creation failed ("" when it did not).
    const std::string& error() const { return error_; }
    /// Loses the context: releases it and destroys it with its surface, as a phone does when
    /// the app goes to the background.
    void destroy();
    /// Makes a fresh context and pbuffer of the same size and makes them current. False (with
    /// error()) on failure.
    bool create();

private:
    int width_, height_;
    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    std::string error_;
};

} // namespace zrtest
