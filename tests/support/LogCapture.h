#pragma once
// Collects the engine's log lines for the life of one object, so a test can check what was reported.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace wtest {

/// Routes every log line into `lines` while alive; the default sink is back when it goes.
class LogCapture {
public:
    LogCapture() {
        eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { eng::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Whether any line holds `part`.
    bool contains(const std::string& part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace wtest
