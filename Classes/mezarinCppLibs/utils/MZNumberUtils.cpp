/*
 * Pads a formatted integer with zeros on the left.
 */
#include "mezarinCppLibs/utils/MZNumberUtils.h"

#include <cstdio>

std::string MZNumberUtils::getFillZeroString(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", value);
    std::string text = buffer;
    // The sign test comes first, since the cast would turn a negative width into a huge length.
    if (width > 0 && text.size() < static_cast<size_t>(width)) {
        text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    }
    return text;
}
