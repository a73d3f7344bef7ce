/*
 * Builds the colour helpers, gradient sources, shape paths and text painting that the pictures are
 * composed of. The shape functions only add a closed path to the context; the caller then picks a
 * source and fills or strokes it, or hands both steps to fillStroke. softEllipse and the two text
 * functions paint by themselves. Text is measured at size 1 by inkExtents, scaled and placed from
 * those numbers, turned into a path and painted as shadow, outline and fill.
 */
#include "content/art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace art {

// Alpha is blended like the other channels. t is not clamped, so values outside 0 to 1 extrapolate
// past the two colours.
Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color shade(Color c, double f) {
    // The clamp matters for f above 1: a channel of 0.8 with f = 1.5 gives 1.2 and is held at 1.
    return {std::clamp(c.r * f, 0.0, 1.0), std::clamp(c.g * f, 0.0, 1.0), std::clamp(c.b * f, 0.0, 1.0), c.a};
}

Color withAlpha(Color c, double a) {
    return {c.r, c.g, c.b, a};
}

void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void setVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so dropping ours here leaves the source
    // usable.
    cairo_pattern_destroy(p);
}

void setRadial(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so opposite corners cannot overlap: a 20 x 6 box
    // with r = 5 gets r = 3, which makes its ends half circles.
    r = std::min({r, w / 2, h / 2});
    // A new sub-path keeps the first arc from being joined by a line to an earlier current point.
    // The straight sides need no calls, as each arc is linked to the end of the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path keeps its stretched shape after the restore, while a later stroke uses the caller's
    // scale and so has an even width. rx and ry must not be 0, since cairo rejects a scale that
    // cannot be inverted.
    cairo_restore(cr);
}

void heart(cairo_t* cr, double cx, double cy, double size) {
    // The outline runs from the lower tip up the left side to the notch, then mirrors the same
    // offsets down the right. With size 64, s is 32: the tip lies 28.8 below cy, the lobes peak
    // about 24.2 above it and the notch sits 16 above it.
    double s = size / 2;
    double top = cy - 0.42 * s * 2 * 0.9;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.9 * s);
    cairo_curve_to(cr, cx - 0.35 * s, cy + 0.55 * s, cx - s, cy + 0.15 * s, cx - s, cy - 0.3 * s);
    cairo_curve_to(cr, cx - s, cy - 0.75 * s, cx - 0.6 * s, top + 0.02 * s, cx - 0.5 * s, top);
    cairo_curve_to(cr, cx - 0.2 * s, top, cx, cy - 0.62 * s, cx, cy - 0.5 * s);
    cairo_curve_to(cr, cx, cy - 0.62 * s, cx + 0.2 * s, top, cx + 0.5 * s, top);
    cairo_curve_to(cr, cx + 0.6 * s, top + 0.02 * s, cx + s, cy - 0.75 * s, cx + s, cy - 0.3 * s);
    cairo_curve_to(cr, cx + s, cy + 0.15 * s, cx + 0.35 * s, cy + 0.55 * s, cx, cy + 0.9 * s);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        // Outer and inner corners alternate at steps of pi / points: 5 points give 10 corners, 36
        // degrees apart. Sine for x and minus cosine for y make angle 0 point up and the angle
        // grow clockwise.
        double a = rotation + i * M_PI / points;
        double x = cx + r * std::sin(a);
        double y = cy - r * std::cos(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void bolt(cairo_t* cr, double x, double y, double w, double h) {
    // Corners as fractions of the box, listed in drawing order. They span the full height but only
    // 0.12 to 0.9 of the width.
    static const double pts[][2] = {{0.62, 0.0}, {0.12, 0.56}, {0.46, 0.56}, {0.32, 1.0},
                                    {0.9, 0.38}, {0.54, 0.38}, {0.74, 0.0}};
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < std::size(pts); ++i) {
        double px = x + pts[i][0] * w, py = y + pts[i][1] * h;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

// The path is used up in both branches. The stroke comes second, so its inner half covers the rim
// of the fill. The new source, line width and round joins stay set on the context.
void fillStroke(cairo_t* cr, Color fill, Color outline, double width) {
    setColor(cr, fill);
    if (width > 0) {
        cairo_fill_preserve(cr);
        setColor(cr, outline);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void softEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Color c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // The gradient is defined in the scaled space, where the ellipse is a unit circle, so it
    // stretches along with the shape. Alpha falls to three quarters at 55% of the radius and to 0
    // at the rim: 0.42 becomes 0.315, then 0.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, c.r, c.g, c.b, c.a * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    // The arc is added to the current path, so that path must be empty on entry.
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void selectFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

cairo_text_extents_t inkExtents(cairo_t* cr, const std::string& text) {
    cairo_save(cr);
    // Measuring at 100 and dividing keeps the effect of rounding small. Callers multiply by their
    // own size: a width of 0.7 is 16.8 points at size 24. The save and restore keep the caller's
    // font.
    selectFont(cr, 100);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    e.x_bearing /= 100;
    e.y_bearing /= 100;
    e.width /= 100;
    e.height /= 100;
    e.x_advance /= 100;
    e.y_advance /= 100;
    return e;
}

namespace {

// Paints the text path already set on cr: shadow, outline, fill.
void paintTextPath(cairo_t* cr, const TextStyle& style) {
    if (style.shadow.a > 0) {
        // Painting the shadow consumes the path, and cairo's save and restore do not cover paths,
        // so a copy is kept to rebuild it. Appending the copy under the translation moves it down
        // by shadowDy.
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_translate(cr, 0, style.shadowDy);
        cairo_append_path(cr, path);
        setColor(cr, style.shadow);
        // The shadow is stroked as wide as the outline so that it matches the silhouette of the
        // outlined letters.
        if (style.outlineWidth > 0) {
            cairo_set_line_width(cr, style.outlineWidth);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
    }
    if (style.outlineWidth > 0) {
        setColor(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The fill painted afterwards hides the inner half of this stroke, so a width of 3 shows
        // as 1.5 points around the letters.
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.fill);
    cairo_fill(cr);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line, '|')) lines.push_back(line);
    // Empty text still gives one line, which keeps the lines.size() - 1 in textInBox from wrapping
    // around below zero.
    if (lines.empty()) lines.push_back("");
    return lines;
}

}  // namespace

void textCentred(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth,
                 const TextStyle& style) {
    cairo_text_extents_t e = inkExtents(cr, text);
    double inkW = e.width * size + style.outlineWidth;
    // A maxWidth of 0 means no limit. The outline counts towards the width because it is squeezed
    // too: 100 points of ink and outline with a limit of 50 give sx = 0.5.
    double sx = (maxWidth > 0 && inkW > maxWidth) ? maxWidth / inkW : 1.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, 1);
    selectFont(cr, size);
    // Puts the middle of the ink, not the pen position, on the origin. With y_bearing -0.7, height
    // 0.7 and size 20, the baseline lands 7 points below the centre.
    cairo_move_to(cr, -(e.x_bearing + e.width / 2) * size, -(e.y_bearing + e.height / 2) * size);
    cairo_text_path(cr, text.c_str());
    paintTextPath(cr, style);
    cairo_restore(cr);
}

void textInBox(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double maxSize,
               const TextStyle& style) {
    std::vector<std::string> lines = splitLines(text);
    // Line metrics at size 1: every line is one em tall with 1.2 em spacing.
    const double lineStep = 1.22;
    double widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, inkExtents(cr, l).x_advance);
    // A fixed sample with capitals and a descender sets the line height, so the size and baseline
    // do not depend on which letters the text contains.
    cairo_text_extents_t cap = inkExtents(cr, "HXg");
    double blockH = (lines.size() - 1) * lineStep + cap.height;
    double pad = style.outlineWidth + std::max(0.0, style.shadowDy);
    // The tightest of the three limits wins, and all lines share that size. The 0.01 floor avoids
    // a division by zero for empty text.
    double size = std::min({maxSize, (w - pad) / std::max(widest, 0.01), (h - pad) / blockH});
    // Moves the block up by half the shadow offset so that letters and shadow together are
    // centred.
    double top = y + (h - blockH * size) / 2 - style.shadowDy / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        cairo_text_extents_t e = inkExtents(cr, lines[i]);
        cairo_save(cr);
        selectFont(cr, size);
        // y_bearing is negative for ink above the baseline, so subtracting it lowers the first
        // baseline until the capitals touch top.
        double baseline = top + (i * lineStep - cap.y_bearing) * size;
        cairo_move_to(cr, x + (w - e.x_advance * size) / 2, baseline);
        cairo_text_path(cr, lines[i].c_str());
        paintTextPath(cr, style);
        cairo_restore(cr);
    }
}

}  // namespace art
