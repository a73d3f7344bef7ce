#pragma once
// One alert as the desktop shows it, and which of its buttons the keys and a closed box press.
#include <string>
#include <vector>

#include "platform/desktop/services/AlertAnswer.h"

namespace desktop {

/// An alert as the game (or the desktop itself) asked for it; an empty label is a button not shown.
struct Alert {
    std::string title;
    std::string message;
    std::string negative;
    std::string positive;
    std::string neutral;
};

/// One button an alert shows.
struct AlertButton {
    std::string label;
    AlertAnswer answer;
};

/// The buttons `alert` shows, in the order they stand from left to right: negative, neutral, positive.
std::vector<AlertButton> alertButtons(const Alert& alert);
/// Whether `alert` shows the button of `answer`.
bool alertShows(const Alert& alert, AlertAnswer answer);
/// The button Escape (or closing the box) presses: the negative one, else the neutral one, else the
/// positive one, as the one way out of an alert that offers no other.
AlertAnswer alertCancelAnswer(const Alert& alert);

}  // namespace desktop
