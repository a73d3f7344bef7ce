#include "platform/desktop/services/AlertDialog.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"

namespace desktop {
namespace {

constexpr const char* TAG = "desktop";

bool shows(const Alert& alert, AlertAnswer answer) {
    switch (answer) {
        case AlertAnswer::Positive:
            return !alert.positive.empty();
        case AlertAnswer::Negative:
            return !alert.negative.empty();
        case AlertAnswer::Other:
            return !alert.neutral.empty();
    }
    return false;
}

}  // namespace

AlertDialog::AlertDialog(bool window, std::optional<AlertAnswer> autoAnswer)
    : window_(window), autoAnswer_(autoAnswer) {}

void AlertDialog::show(const Alert& alert) {
    shown_.push_back(alert);
    eng::platformLog(eng::LogLevel::Info, TAG, "alert \"%s\": %s [%s|%s|%s]", alert.title.c_str(),
                     alert.message.c_str(), alert.negative.c_str(), alert.positive.c_str(),
                     alert.neutral.c_str());
    if (window_) {
        queue_.later(0, [this, alert] {
            std::optional<AlertAnswer> pressed = runMessageBox(alert);
            report(pressed ? *pressed : pressableAnswer(alert, autoAnswer_.value_or(AlertAnswer::Positive)));
        });
        return;
    }
    pending_.push_back(alert);
    if (autoAnswer_) {
        const AlertAnswer wanted = *autoAnswer_;
        queue_.later(0, [this, wanted] { answer(wanted); });
    }
}

bool AlertDialog::answer(AlertAnswer wanted) {
    if (pending_.empty()) return false;
    const Alert alert = pending_.front();
    pending_.pop_front();
    report(pressableAnswer(alert, wanted));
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
    if (shows(alert, wanted)) return wanted;
    for (AlertAnswer answer : {AlertAnswer::Positive, AlertAnswer::Negative, AlertAnswer::Other}) {
        if (shows(alert, answer)) return answer;
    }
    return wanted;  // an alert without buttons: nothing better to press
}

void AlertDialog::report(AlertAnswer answer) {
    eng::platformLog(eng::LogLevel::Info, TAG, "alert answered: %s", alertAnswerName(answer));
    Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, buttonCode(answer));
}

std::optional<AlertAnswer> AlertDialog::runMessageBox(const Alert& alert) {
    // SDL closes a box without a button (the window's close box) with button id -1, so the ids here are
    // the buttons' own indices, mapped to answers below.
    std::vector<SDL_MessageBoxButtonData> buttons;
    std::vector<AlertAnswer> answers;
    const struct {
        const std::string& label;
        AlertAnswer answer;
        Uint32 flags;
    } rows[] = {
        {alert.negative, AlertAnswer::Negative, SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT},
        {alert.neutral, AlertAnswer::Other, 0},
        {alert.positive, AlertAnswer::Positive, SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT},
    };
    for (const auto& row : rows) {
        if (row.label.empty()) continue;
        SDL_MessageBoxButtonData button{};
        button.flags = row.flags;
        button.buttonid = static_cast<int>(answers.size());
        button.text = row.label.c_str();
        buttons.push_back(button);
        answers.push_back(row.answer);
    }
    if (buttons.empty()) return std::nullopt;
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = nullptr;
    data.title = alert.title.c_str();
    data.message = alert.message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        eng::platformLog(eng::LogLevel::Warn, TAG,
                         "no message box (%s); the alert is answered for the player", SDL_GetError());
        return std::nullopt;
    }
    if (pressed < 0 || pressed >= static_cast<int>(answers.size())) {
        // Closed without a button: the same as the escape key.
        return alert.negative.empty() ? pressableAnswer(alert, AlertAnswer::Other) : AlertAnswer::Negative;
    }
    return answers[static_cast<size_t>(pressed)];
}

}  // namespace desktop
