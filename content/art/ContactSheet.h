// A contact sheet: every picture of one skin folder laid out with its name, for looking at the art.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace art {

struct ContactItem {
    std::string label;
    cairo_surface_t* surface = nullptr;  // borrowed
    bool onWhite = false;                // drawn on white instead of the scene colour
};

struct ContactGroup {
    std::string title;
    std::vector<ContactItem> items;
};

// Lays the groups out on the scene colour at the given content scale and writes a PNG. False on a
// write error.
bool writeContactSheet(const std::string& path, const std::vector<ContactGroup>& groups, int scale);

}  // namespace art
