#pragma once
// Which button a headless run presses on every native alert (the command line's --alert-answer).
#include <optional>
#include <string>

namespace desktop {

enum class AlertAnswer { Positive, Negative, Other };

/// The answer named "positive", "negative" or "other"; none for any other text.
inline std::optional<AlertAnswer> parseAlertAnswer(const std::string& text) {
    if (text == "positive") return AlertAnswer::Positive;
    if (text == "negative") return AlertAnswer::Negative;
    if (text == "other") return AlertAnswer::Other;
    return std::nullopt;
}

/// The name of an answer, as parseAlertAnswer reads it.
inline const char* alertAnswerName(AlertAnswer answer) {
    switch (answer) {
        case AlertAnswer::Negative:
            return "negative";
        case AlertAnswer::Other:
            return "other";
        case AlertAnswer::Positive:
            break;
    }
    return "positive";
}

}  // namespace desktop
