/*
 * Formats each message into a fixed stack buffer, then hands it to the installed sink or, without
 * one, to stderr.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace zen {

namespace {
std::function<void(const std::string&)>& sink()
{
    // Built on first call, so logging works even from another file's static initialiser.
    static std::function<void(const std::string&)> s;
    return s;
}

void emit(const char* line)
{
    if (sink())
        sink()(line);
    else
        std::fprintf(stderr, "%s\n", line);
}
} // namespace

void log(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    emit(buffer);
}

void logInfo(const char* format, ...)
{
    char buffer[1024] = "info: ";
    const size_t prefix = std::strlen(buffer);
    va_list args;
    va_start(args, format);
    // Six bytes hold the prefix, leaving 1018 for text and terminator; longer messages are cut.
    std::vsnprintf(buffer + prefix, sizeof buffer - prefix, format, args);
    va_end(args);
    emit(buffer);
}

void setLogSink(std::function<void(const std::string&)> s)
{
    sink() = std::move(s);
}

bool hasLogSink()
{
    return static_cast<bool>(sink());
}

} // namespace zen
