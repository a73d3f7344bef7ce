#pragma once
// Logging, the platform log with level and tag, and assertions that log and carry on.
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

/// printf-style log line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// A line of the platform log with a level and a tag.
void platformLog(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// Where log lines go (stderr by default). Tests set a sink to read what was logged; null restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

/// Logs a failed assertion. It never aborts: the caller carries on with its failure value.
void assertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace eng

#define ENG_ASSERT(cond, msg)                                               \
    do {                                                                    \
        if (!(cond)) ::eng::assertFailed(#cond, (msg), __FILE__, __LINE__); \
    } while (0)
