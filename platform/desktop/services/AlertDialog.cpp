#include "platform/desktop/services/AlertDialog.h"

#include <SDL.h>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/core/Log.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "platform/desktop/services/AlertPicture.h"
#include "platform/desktop/services/SystemBoxCloser.h"
#include "platform/desktop/services/SystemBoxHost.h"

namespace desktop {
namespace {

constexpr const char* TAG = "desktop";

}  // namespace

AlertDialog::AlertDialog(bool window, bool systemBox, std::optional<AlertAnswer> autoAnswer)
    : window_(window), systemBox_(systemBox), autoAnswer_(autoAnswer) {}

AlertDialog::~AlertDialog() {
    takeDownPanel();
    // Fonts stay loaded from one alert to the next, not beyond the dialog.
    AlertPicture::releaseFonts();
}

void AlertDialog::show(const Alert& alert) {
    shown_.push_back(alert);
    eng::platformLog(eng::LogLevel::Info, TAG, "alert \"%s\": %s [%s|%s|%s]", alert.title.c_str(),
                     alert.message.c_str(), alert.negative.c_str(), alert.positive.c_str(),
                     alert.neutral.c_str());
    enqueue(alert, true);
    if (!window_ && autoAnswer_) {
        const AlertAnswer wanted = *autoAnswer_;
        queue_.later(0, [this, wanted] { answer(wanted); });
    }
}

void AlertDialog::notify(const Alert& notice) {
    notices_.push_back(notice);
    eng::platformLog(eng::LogLevel::Info, TAG, "notice \"%s\"", notice.title.c_str());
    if (window_) enqueue(notice, false);
}

void AlertDialog::enqueue(const Alert& alert, bool fromGame) {
    pending_.push_back({alert, fromGame});
    if (window_) queue_.later(0, [this] { present(); });
}

std::vector<Alert> AlertDialog::getPendingAlerts() const {
    std::vector<Alert> alerts;
    for (const Entry& entry : pending_) alerts.push_back(entry.alert);
    return alerts;
}

bool AlertDialog::answer(AlertAnswer wanted) {
    if (pending_.empty()) return false;
    finish(pressableAnswer(pending_.front().alert, wanted));
    return true;
}

int32_t AlertDialog::buttonCode(AlertAnswer answer) {
    switch (answer) {
        case AlertAnswer::Positive:
            return -1;
        case AlertAnswer::Negative:
            return -2;
        case AlertAnswer::Other:
            return -3;
    }
    return -1;
}

AlertAnswer AlertDialog::pressableAnswer(const Alert& alert, AlertAnswer wanted) {
    if (alertShows(alert, wanted)) return wanted;
    for (AlertAnswer answer : {AlertAnswer::Positive, AlertAnswer::Negative, AlertAnswer::Other}) {
        if (alertShows(alert, answer)) return answer;
    }
    return wanted;  // an alert without buttons: nothing better to press
}

void AlertDialog::present() {
    if (presenting_ || pending_.empty()) return;
    presenting_ = true;
    const Alert alert = pending_.front().alert;
    if (systemBox_ && !alertButtons(alert).empty()) {
        bool ended = false;
        if (std::optional<AlertAnswer> pressed = runMessageBox(alert, ended)) {
            finish(*pressed);
            return;
        }
        if (ended) {
            // As the window's close button: the game ends, and nobody answered the box.
            eng::platformLog(eng::LogLevel::Info, TAG, "asked to end while a message box was up: ending");
            eng::Director::getInstance()->end();
            return;
        }
        systemBox_ = false;  // it will not show later either; ask once
    }
    panel_ = AlertPanel::create(alert, [this](AlertAnswer pressed) { finish(pressed); });
    if (!panel_) {
        // Nothing can show it; it stays unanswered rather than be answered for the player.
        eng::platformLog(eng::LogLevel::Error, TAG, "the alert \"%s\" cannot be drawn", alert.title.c_str());
        return;
    }
    eng::Director::getInstance()->setOverlay(panel_.get());
}

void AlertDialog::finish(AlertAnswer answer) {
    if (pending_.empty()) return;
    const Entry entry = pending_.front();
    pending_.pop_front();
    presenting_ = false;
    takeDownPanel();
    if (entry.fromGame) {
        eng::platformLog(eng::LogLevel::Info, TAG, "alert answered: %s", alertAnswerName(answer));
        Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr,
                                                                          buttonCode(answer));
    } else {
        eng::platformLog(eng::LogLevel::Info, TAG, "notice \"%s\" closed", entry.alert.title.c_str());
    }
    if (window_ && !pending_.empty()) queue_.later(0, [this] { present(); });
}

void AlertDialog::takeDownPanel() {
    if (!panel_) return;
    // The panel may be answering from its own listener: it lives until the frame's pool drains.
    panel_->retain();
    panel_->autorelease();
    eng::Director* director = eng::Director::getInstance();
    if (director->getOverlay() == panel_.get()) director->setOverlay(nullptr);
    panel_ = nullptr;
}

std::optional<AlertAnswer> AlertDialog::runMessageBox(const Alert& alert, bool& ended) {
    // SDL closes a box without a button (the window's close box) with button id -1, so the ids here are
    // the buttons' own indices, mapped to answers below.
    const std::vector<AlertButton> shown = alertButtons(alert);
    const AlertAnswer cancel = alertCancelAnswer(alert);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const AlertButton& button : shown) {
        SDL_MessageBoxButtonData data{};
        if (button.answer == cancel) data.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        if (button.answer == AlertAnswer::Positive) data.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        data.buttonid = static_cast<int>(buttons.size());
        data.text = button.label.c_str();
        buttons.push_back(data);
    }
    // The box is the game window's child: the window system keeps it over the game, and only the window's
    // own system is asked to show it.
    SystemBoxHost* host = dynamic_cast<SystemBoxHost*>(eng::Director::getInstance()->getOpenGLView());
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = host ? host->getBoxParent() : nullptr;
    data.title = alert.title.c_str();
    data.message = alert.message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int pressed = -1;
    if (host) host->systemBoxOpens();
    int shownBox = -1;
    {
        SystemBoxCloser closer(data.window);
        shownBox = SDL_ShowMessageBox(&data, &pressed);
        ended = closer.wasSignalled();
    }
    if (host) host->systemBoxClosed();
    if (ended) return std::nullopt;
    if (shownBox != 0) {
        eng::platformLog(eng::LogLevel::Warn, TAG,
                         "the system cannot show a message box here; alerts are drawn in the game's window");
        eng::platformLog(eng::LogLevel::Debug, TAG, "message box: %s", SDL_GetError());
        return std::nullopt;
    }
    if (pressed < 0 || pressed >= static_cast<int>(shown.size())) return cancel;  // closed without a button
    return shown[static_cast<size_t>(pressed)].answer;
}

}  // namespace desktop
