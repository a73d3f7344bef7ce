#pragma once
// Logging, the platform log with level and tag, and assertions that log and carry on.
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

// Every line has one form, "L/tag: text" (L: V, D, I, W or E); a text of several lines gives one such
// line each.

/// printf-style log line of the game: level I, and as its tag the leading "Name: " of the text when it has
/// one ("AppData: ..." logs "I/AppData: ..."), else "game".
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// A line of the platform log with a level and a tag.
void platformLog(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

/// Where log lines go (stderr by default). Tests set a sink to read what was logged (every line, whatever
/// its level); null restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);
/// The lowest level written to stderr (Info by default: the V and D lines are left out).
void setLogLevel(LogLevel lowest);
LogLevel getLogLevel();

/// Logs a failed assertion. It never aborts: the caller carries on with its failure value.
void assertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace eng

#define ENG_ASSERT(cond, msg)                                               \
    do {                                                                    \
        if (!(cond)) ::eng::assertFailed(#cond, (msg), __FILE__, __LINE__); \
    } while (0)
