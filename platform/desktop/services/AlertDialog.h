#pragma once
// Native alerts on the desktop. In a window each alert is a message box with its buttons; headless, the
// alert is answered with the button the host was told to press (or, when it was told none, it waits for a
// test to answer it). The pressed button goes back to the game through the alert entry point, on the main
// loop, with the codes the game reads: -1 positive, -2 negative, -3 the neutral button.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/services/AlertAnswer.h"
#include "platform/desktop/services/MainLoopQueue.h"

namespace desktop {

/// One alert as the game asked for it; an empty label is a button not shown.
struct Alert {
    std::string title;
    std::string message;
    std::string negative;
    std::string positive;
    std::string neutral;
};

class AlertDialog {
public:
    /// `window`: show message boxes; otherwise answer with `autoAnswer` (none: wait for answer()).
    AlertDialog(bool window, std::optional<AlertAnswer> autoAnswer);

    /// Shows an alert. It is answered on the main loop, never inside this call.
    void show(const Alert& alert);

    /// Changes the headless answer (none: alerts wait for answer()).
    void setAutoAnswer(std::optional<AlertAnswer> answer) { autoAnswer_ = answer; }
    std::optional<AlertAnswer> getAutoAnswer() const { return autoAnswer_; }
    /// The alerts waiting for an answer, oldest first.
    const std::deque<Alert>& getPendingAlerts() const { return pending_; }
    /// Every alert shown so far.
    const std::vector<Alert>& getShownAlerts() const { return shown_; }
    /// Answers the oldest waiting alert with `answer` now; false when none waits.
    bool answer(AlertAnswer answer);

    /// The code the game's alert entry point reads for a button.
    static int32_t buttonCode(AlertAnswer answer);
    /// The button an answer presses on `alert`: the asked one when the alert shows it, otherwise the
    /// positive button, then the negative, then the neutral one (an alert shows at least one button).
    static AlertAnswer pressableAnswer(const Alert& alert, AlertAnswer wanted);

private:
    void report(AlertAnswer answer);
    // Shows the message box and returns the pressed button; none when SDL cannot show one.
    std::optional<AlertAnswer> runMessageBox(const Alert& alert);

    bool window_;
    std::optional<AlertAnswer> autoAnswer_;
    std::deque<Alert> pending_;
    std::vector<Alert> shown_;
    MainLoopQueue queue_;
};

}  // namespace desktop
