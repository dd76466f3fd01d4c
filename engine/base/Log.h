#pragma once
// One-line log messages to stderr, with a sink that tests can capture.

#include <functional>
#include <string>

namespace zen {

/// Writes one printf-formatted line (a newline is added) to the log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Writes one printf-formatted line that is news, not a problem: "info: " goes before it.
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Replaces where log lines go (null restores stderr). Each call receives one line without newline.
void setLogSink(std::function<void(const std::string&)> sink);

/// True while a sink set by setLogSink receives the lines instead of stderr.
bool hasLogSink();

} // namespace zen
