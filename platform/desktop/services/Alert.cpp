/*
 * Works out from the empty labels alone which buttons an alert has and which one cancels it.
 */
#include "platform/desktop/services/Alert.h"

namespace desktop {

std::vector<AlertButton> alertButtons(const Alert& alert) {
    std::vector<AlertButton> buttons;
    const AlertButton rows[] = {
        {alert.negative, AlertAnswer::Negative},
        {alert.neutral, AlertAnswer::Other},
        {alert.positive, AlertAnswer::Positive},
    };
    // Labels "No", "" and "Yes" give two rows, No at 0 and Yes at 1, so a position here is not an
    // AlertAnswer value.
    for (const AlertButton& row : rows)
        if (!row.label.empty()) buttons.push_back(row);
    return buttons;
}

bool alertShows(const Alert& alert, AlertAnswer answer) {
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

AlertAnswer alertCancelAnswer(const Alert& alert) {
    if (alertShows(alert, AlertAnswer::Negative)) return AlertAnswer::Negative;
    if (alertShows(alert, AlertAnswer::Other)) return AlertAnswer::Other;
    // Also reached when every label is empty, so this button may not be shown.
    return AlertAnswer::Positive;
}

}  // namespace desktop
