#pragma once
// Alerts on the desktop. In a window each alert waits for the player: it shows as the system's message
// box (a child of the game's window), or, when the system cannot show one (no X core fonts, say), drawn
// inside the game's window over the game (AlertPanel); one alert shows at a time, the next when it is
// answered. A SIGTERM or SIGINT while the box is up closes it and ends the game, answering nothing. Headless,
// the alert is answered with the button the host was told to press (or, when it was told none, it waits for a
// test to answer it). The pressed button goes back to the game through the alert entry point, on the main
// loop, with the codes the game reads: -1 positive, -2 negative, -3 the neutral button.
//
// The desktop's own notices (the leaderboard, a link that would not open) show the same way, but their
// answer goes nowhere: the game is not waiting for them. Headless they are only logged.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "platform/desktop/services/Alert.h"
#include "platform/desktop/services/AlertAnswer.h"
#include "platform/desktop/services/AlertPanel.h"
#include "platform/desktop/services/MainLoopQueue.h"

namespace desktop {

class AlertDialog {
public:
    /// `window`: show alerts to the player, first as the system's message box when `systemBox`;
    /// otherwise answer with `autoAnswer` (none: wait for answer()).
    AlertDialog(bool window, bool systemBox, std::optional<AlertAnswer> autoAnswer);
    /// Takes down the panel it shows.
    ~AlertDialog();
    AlertDialog(const AlertDialog&) = delete;
    AlertDialog& operator=(const AlertDialog&) = delete;

    /// Shows an alert of the game. It is answered on the main loop, never inside this call.
    void show(const Alert& alert);
    /// Shows a notice of the desktop's own, in a window; headless it is logged.
    void notify(const Alert& notice);

    /// Changes the headless answer (none: alerts wait for answer()).
    void setAutoAnswer(std::optional<AlertAnswer> answer) { autoAnswer_ = answer; }
    std::optional<AlertAnswer> getAutoAnswer() const { return autoAnswer_; }
    /// The alerts and notices waiting for an answer, oldest (the one shown) first.
    std::vector<Alert> getPendingAlerts() const;
    /// Every alert of the game shown so far.
    const std::vector<Alert>& getShownAlerts() const { return shown_; }
    /// Every notice shown so far.
    const std::vector<Alert>& getShownNotices() const { return notices_; }
    /// The alert drawn in the window now; null when none is.
    AlertPanel* getPanel() const { return panel_.get(); }
    /// Answers the oldest waiting alert with `answer` now; false when none waits.
    bool answer(AlertAnswer answer);

    /// The code the game's alert entry point reads for a button.
    static int32_t buttonCode(AlertAnswer answer);
    /// The button an answer presses on `alert`: the asked one when the alert shows it, otherwise the
    /// positive button, then the negative, then the neutral one (an alert shows at least one button).
    static AlertAnswer pressableAnswer(const Alert& alert, AlertAnswer wanted);

private:
    struct Entry {
        Alert alert;
        bool fromGame;
    };

    void enqueue(const Alert& alert, bool fromGame);
    // Shows the oldest waiting alert, unless one shows already.
    void present();
    // Ends the oldest waiting alert with the button pressed on it.
    void finish(AlertAnswer answer);
    void takeDownPanel();
    // Shows the message box and returns the pressed button; none when the system cannot show one, or
    // when the program was asked to end while it was up (`ended`).
    std::optional<AlertAnswer> runMessageBox(const Alert& alert, bool& ended);

    bool window_;
    bool systemBox_;
    std::optional<AlertAnswer> autoAnswer_;
    std::deque<Entry> pending_;
    std::vector<Alert> shown_;
    std::vector<Alert> notices_;
    bool presenting_ = false;
    eng::RefPtr<AlertPanel> panel_;
    MainLoopQueue queue_;
};

}  // namespace desktop
