#pragma once
// Collects the engine's log lines while alive.

#include "engine/base/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zrtest {

/// Installs itself as the log sink; the sink is removed again at the end.
class LogCapture {
public:
    LogCapture()
    {
        zen::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { zen::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// True when some line contains `part`.
    bool contains(const std::string& part) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    /// Number of lines equal to `line`.
    int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

    std::vector<std::string> lines;
};

} // namespace zrtest
