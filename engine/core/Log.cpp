/*
 * Turns printf-style messages into text and writes them out line by line, to the sink when one is
 * set and otherwise to stderr. Both logging calls and the failed assertion end in emit, the one
 * place that adds the head and picks the destination, so a change to the line form belongs there.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {
namespace {

// Allocated on first use and never deleted, so a destructor that logs during program exit still
// finds a live sink.
LogSink& sink() {
    static LogSink* s = new LogSink();
    return *s;
}

LogLevel lowestLevel = LogLevel::Info;

const char* levelName(LogLevel level);

// One line per line of `text`, each in the common form.
void emit(LogLevel level, const std::string& tag, const std::string& text) {
    const std::string head = std::string(levelName(level)) + "/" + tag + ": ";
    size_t start = 0;
    // The test comes last so that an empty text still gives one line. "a\n" gives just "a": start
    // becomes 2, the size, and the loop ends.
    do {
        // find returns npos on the last line; capping it at the size keeps end + 1 from wrapping
        // to 0 and starting over.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = head + text.substr(start, end - start);
        if (sink()) {
            sink()(line);
        } else if (level >= lowestLevel) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        start = end + 1;
    } while (start < text.size());
}

// The leading "Name: " of a game's line, when it has one.
size_t tagLength(const std::string& text) {
    // "AppData: ready" gives 7; "two words: x" gives 0, as the scan stops at the space. The cast
    // matters because isalnum is undefined for negative char values.
    size_t i = 0;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
    return i > 0 && text.compare(i, 2, ": ") == 0 ? i : 0;
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // Formatting uses up a va_list, so the measuring pass runs on a copy and the writing pass on
    // the original. An empty result or a formatting error gives an empty string.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return std::string();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Verbose:
            return "V";
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warn:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    const size_t tag = tagLength(line);
    if (tag == 0) {
        emit(LogLevel::Info, "game", line);
    } else {
        emit(LogLevel::Info, line.substr(0, tag), line.substr(tag + 2));
    }
}

void platformLog(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    emit(level, tag ? tag : "", line);
}

void setLogSink(LogSink s) {
    sink() = std::move(s);
}

void setLogLevel(LogLevel lowest) {
    lowestLevel = lowest;
}

LogLevel getLogLevel() {
    return lowestLevel;
}

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    emit(LogLevel::Error, "assert",
         std::string("Assert failed: ") + (message ? message : "") + " (" + condition + ") at " + file + ":" +
             std::to_string(line));
}

}  // namespace eng
