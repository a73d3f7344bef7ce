/*
 * Sorts rectangles onto horizontal shelves within a maximum width, then prints the positions as an
 * XML property list. The two functions share no state: the placements from the first go to the
 * second along with a list of names. Entry i of both lists must describe the same frame, so names
 * have to be in the order in which the sizes were given.
 */
#include "content/art/SheetPacker.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace art {

// With sizes 10x20 and 30x20, maxWidth 40 and padding 2, the wider one goes first, to (2,2). The
// other would end at 34 + 10 + 2 = 46, so it opens a shelf at (2,24), and the sheet becomes 34 by
// 46.
bool packShelves(const std::vector<std::pair<int, int>>& sizes, int maxWidth, int padding,
                 std::vector<Placement>* placements, int* width, int* height) {
    placements->assign(sizes.size(), {});
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, then widest; ties keep the input order so the sheet is the same on every run.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
        return sizes[a].first > sizes[b].first;
    });
    int x = padding, y = padding, shelf = 0, used = 0;
    for (size_t i : order) {
        auto [w, h] = sizes[i];
        // Both edge paddings count here. On false, the width and height stay unwritten and the
        // placements are only partly filled.
        if (w + 2 * padding > maxWidth) return false;
        if (x + w + padding > maxWidth) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        (*placements)[i] = {x, y, w, h};
        x += w + padding;
        shelf = std::max(shelf, h);
        // x already includes the padding after the frame, so the sheet's right edge needs no
        // extra.
        used = std::max(used, x);
    }
    *width = std::max(used, 1);
    *height = y + shelf + padding;
    return true;
}

std::string sheetPlist(const std::vector<std::string>& names, const std::vector<Placement>& placements,
                       const std::string& textureFileName, int width, int height) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
      << "    <key>frames</key>\n    <dict>\n";
    for (size_t i = 0; i < names.size(); ++i) {
        const Placement& p = placements[i];
        o << "        <key>" << names[i] << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << p.x << "," << p.y << "},{" << p.w
          << "," << p.h << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << p.w << "," << p.h
          << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << p.w << "," << p.h << "}</string>\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>size</key>\n        <string>{" << width << "," << height << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << textureFileName << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace art
