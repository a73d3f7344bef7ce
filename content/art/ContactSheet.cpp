/*
 * Lays out groups of labelled pictures in rows on one sheet and saves it as a PNG. A first pass
 * measures the labels and flows the cells from left to right, recording title and cell positions,
 * because the sheet's height is known only at the end. A second pass paints from those records,
 * and the return value tells whether the PNG was written.
 */
#include "content/art/ContactSheet.h"

#include <algorithm>

#include "content/art/Canvas.h"

namespace art {

namespace {

struct Cell {
    // Borrowed from the caller's groups, which must stay unchanged while the cells are in use.
    const ContactItem* item;
    double x, y, w, h;  // cell box in pixels
};

}  // namespace

bool writeContactSheet(const std::string& path, const std::vector<ContactGroup>& groups, int scale) {
    // All layout sizes are pixels and grow with scale: scale 2 gives a pad of 12, labels of 14 and
    // a sheet 2000 wide.
    const double pad = 6.0 * scale, labelSize = 7.0 * scale, titleSize = 10.0 * scale;
    const double sheetW = 1000.0 * scale;
    // Measure with a scratch context.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* m = cairo_create(scratch);
    // Must be the font and size the labels are drawn with later, or the measured widths would not
    // match.
    selectFont(m, labelSize);
    std::vector<Cell> cells;
    std::vector<std::pair<std::string, double>> titles;  // text, y
    double y = pad;
    for (const ContactGroup& g : groups) {
        titles.emplace_back(g.title, y);
        y += titleSize + pad;
        double x = pad, rowH = 0;
        for (const ContactItem& it : g.items) {
            cairo_text_extents_t e;
            cairo_text_extents(m, it.label.c_str(), &e);
            double iw = cairo_image_surface_get_width(it.surface),
                   ih = cairo_image_surface_get_height(it.surface);
            // The wider of picture and label sets the cell width, so labels do not run into the
            // next cell. At scale 1, a 40 x 30 picture with a label 50 wide takes 56 x 47.2, gaps
            // included.
            double cw = std::max(iw, e.x_advance) + pad, ch = ih + labelSize * 1.6 + pad;
            // A cell too wide for the sheet stays where it is if it already starts a row.
            if (x + cw > sheetW && x > pad) {
                x = pad;
                y += rowH;
                rowH = 0;
            }
            cells.push_back({&it, x, y, cw, ch});
            x += cw;
            rowH = std::max(rowH, ch);
        }
        // Wrapping adds only finished rows, so the group's last row is added here.
        y += rowH + pad;
    }
    cairo_destroy(m);
    cairo_surface_destroy(scratch);

    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(sheetW), static_cast<int>(y + pad));
    cairo_t* cr = cairo_create(sheet);
    setColor(cr, palette::background);
    cairo_paint(cr);
    TextStyle titleStyle;
    titleStyle.fill = palette::tealDeep;
    for (const auto& [text, ty] : titles) {
        selectFont(cr, titleSize);
        setColor(cr, palette::tealDeep);
        cairo_move_to(cr, pad, ty + titleSize);
        cairo_show_text(cr, text.c_str());
    }
    for (const Cell& c : cells) {
        double iw = cairo_image_surface_get_width(c.item->surface);
        double ih = cairo_image_surface_get_height(c.item->surface);
        // Centres the picture in the cell without its right-hand gap: a cell of 56 with pad 6 and
        // a picture of 40 gives an offset of 5.
        double ix = c.x + (c.w - pad - iw) / 2;
        if (c.item->onWhite) {
            cairo_rectangle(cr, ix, c.y, iw, ih);
            setColor(cr, palette::white);
            cairo_fill(cr);
        }
        // A faint frame shows the picture's bounds.
        cairo_rectangle(cr, ix - 0.5, c.y - 0.5, iw + 1, ih + 1);
        setColor(cr, withAlpha(palette::tealDeep, 0.35));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_set_source_surface(cr, c.item->surface, ix, c.y);
        cairo_paint(cr);
        selectFont(cr, labelSize);
        setColor(cr, palette::tealDeep);
        // The baseline sits 1.2 label sizes below the picture; the cell reserves 1.6, which leaves
        // 0.4 for descenders.
        cairo_move_to(cr, c.x, c.y + ih + labelSize * 1.2);
        cairo_show_text(cr, c.item->label.c_str());
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace art
