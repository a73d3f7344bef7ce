// Actor skins: rounded 33-point blocks, the spike strip, bomb debris and the larva's parts.
// Each skin is drawn around the body anchor of actors/actor_images.tsv; killed looks and spike frames
// keep the same canvas so the anchor stays right when the skin is swapped.
#include <cmath>
#include <string>

#include "content/art/ArtParts.h"
#include "content/art/Canvas.h"

namespace art {

namespace {

struct BlockColors {
    Color face, lip, outline;
};

BlockColors blockColors(const std::string& kind) {
    if (kind == "blockDynamic") return {palette::orange, rgb(214, 112, 30), rgb(160, 74, 16)};
    if (kind == "blockBomb") return {palette::slate, palette::slateDark, rgb(24, 26, 38)};
    if (kind == "blockFinish") return {palette::yellow, rgb(214, 150, 20), rgb(160, 104, 10)};
    return {rgb(250, 243, 222), rgb(206, 186, 146), rgb(150, 128, 92)};
}

// The small pink flag on the finish block's white disc.
void finishEmblem(cairo_t* cr, double x, double y) {
    circle(cr, x + 16.5, y + 15.5, 10);
    fillStroke(cr, palette::white, rgb(214, 150, 20), 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, x + 13.5, y + 22);
    cairo_line_to(cr, x + 13.5, y + 8.5);
    setColor(cr, palette::tealDark);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 14, y + 8.8);
    cairo_curve_to(cr, x + 17, y + 8, x + 19, y + 11, x + 22, y + 10.5);
    cairo_line_to(cr, x + 21, y + 15.5);
    cairo_curve_to(cr, x + 18, y + 16, x + 17, y + 13.5, x + 14, y + 14.5);
    cairo_close_path(cr);
    setColor(cr, palette::red);
    cairo_fill(cr);
}

void bombEmblem(cairo_t* cr, double x, double y) {
    // The count is written centred at (16.5, 16.5): a cream disc with a red ring keeps it readable.
    circle(cr, x + 16.5, y + 16.5, 10.2);
    setColor(cr, palette::red);
    cairo_fill(cr);
    circle(cr, x + 16.5, y + 16.5, 8.4);
    setColor(cr, palette::cream);
    cairo_fill(cr);
    // Fuse and spark on the upper right corner.
    cairo_new_path(cr);
    cairo_move_to(cr, x + 25, y + 6);
    cairo_curve_to(cr, x + 27, y + 3.5, x + 29, y + 4.5, x + 30, y + 2.6);
    setColor(cr, rgb(230, 200, 150));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    star(cr, x + 30.2, y + 2.6, 2.4, 0.9, 4, 0.4);
    setColor(cr, palette::yellow);
    cairo_fill(cr);
}

void movingMarks(cairo_t* cr, double x, double y) {
    // Four small arrows pointing out: this block travels.
    setColor(cr, withAlpha(palette::white, 0.85));
    const double c = 16.5, d = 10.5, s = 3.2;
    for (int i = 0; i < 4; ++i) {
        double a = i * M_PI / 2;
        double px = x + c + d * std::cos(a), py = y + c - 1 + d * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, a);
        cairo_move_to(cr, s, 0);
        cairo_line_to(cr, -s * 0.5, -s);
        cairo_line_to(cr, -s * 0.5, s);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    circle(cr, x + c, y + c - 1, 3.4);
    cairo_fill(cr);
}

// Larva colours, alive or killed (faded grey-green).
struct LarvaColors {
    Color body, dark, belly;
};

LarvaColors larvaColors(bool killed) {
    if (killed) return {rgb(176, 184, 160), rgb(98, 104, 88), rgb(214, 218, 200)};
    return {palette::larva, palette::larvaDark, palette::larvaBelly};
}

void larvaBead(cairo_t* cr, double cx, double cy, double r, const LarvaColors& c) {
    circle(cr, cx, cy, r);
    setRadial(cr, cx - r * 0.35, cy - r * 0.35, r * 1.3, mix(c.body, palette::white, 0.35), c.body);
    cairo_fill_preserve(cr);
    setColor(cr, c.dark);
    cairo_set_line_width(cr, std::max(0.7, r * 0.16));
    cairo_stroke(cr);
}

// A leg part (head or tail) on a 16 x 16 canvas, foot on the bottom edge, facing +x.
void larvaLeg(cairo_t* cr, bool head, bool killed) {
    LarvaColors c = larvaColors(killed);
    // Feet pad under the body blob.
    ellipse(cr, 8, 14.2, 4.6, 1.7);
    setColor(cr, c.dark);
    cairo_fill(cr);
    if (!head) {
        // A short pointed tail end looking backwards (-x).
        cairo_move_to(cr, 3.2, 5.0);
        cairo_line_to(cr, 0.4, 7.6);
        cairo_line_to(cr, 3.2, 10.0);
        cairo_close_path(cr);
        fillStroke(cr, c.body, c.dark, 0.8);
    }
    larvaBead(cr, 8, 7.4, 6.1, c);
    ellipse(cr, 8, 10.6, 3.6, 1.5);
    setColor(cr, withAlpha(c.belly, 0.9));
    cairo_fill(cr);
    if (!head) {
        ellipse(cr, 7, 3.4, 2.6, 1.1);
        setColor(cr, withAlpha(c.dark, 0.45));
        cairo_fill(cr);
        return;
    }
    // Antenna.
    cairo_new_path(cr);
    cairo_move_to(cr, 9.6, 2.0);
    cairo_curve_to(cr, 10.4, 0.8, 11.6, 0.9, 12.8, 1.3);
    setColor(cr, c.dark);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    circle(cr, 13.2, 1.4, 0.9);
    setColor(cr, killed ? c.dark : palette::orange);
    cairo_fill(cr);
    if (killed) {
        // Crossed-out eye and a flat mouth.
        cairo_new_path(cr);
        cairo_move_to(cr, 9.6, 4.4);
        cairo_line_to(cr, 12.2, 7.0);
        cairo_move_to(cr, 12.2, 4.4);
        cairo_line_to(cr, 9.6, 7.0);
        setColor(cr, palette::slateDark);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        cairo_move_to(cr, 10.6, 9.8);
        cairo_line_to(cr, 13.0, 9.4);
        cairo_stroke(cr);
        return;
    }
    circle(cr, 10.9, 5.6, 2.4);
    fillStroke(cr, palette::white, c.dark, 0.5);
    circle(cr, 11.6, 5.8, 1.25);
    setColor(cr, palette::slateDark);
    cairo_fill(cr);
    circle(cr, 12.0, 5.3, 0.45);
    setColor(cr, palette::white);
    cairo_fill(cr);
    circle(cr, 12.6, 9.0, 1.1);
    setColor(cr, withAlpha(palette::red, 0.45));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 11.2, 8.6, 1.7, 0.3, 1.7);
    setColor(cr, palette::slateDark);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
}

// A body segment on a 10 x 10 canvas centred on the body origin; the back (+y) is up.
void larvaSegment(cairo_t* cr, bool killed) {
    LarvaColors c = larvaColors(killed);
    larvaBead(cr, 5, 5, 4.55, c);
    ellipse(cr, 5, 2.3, 2.3, 1.0);
    setColor(cr, withAlpha(c.dark, 0.5));
    cairo_fill(cr);
    ellipse(cr, 5, 7.6, 2.6, 1.1);
    setColor(cr, withAlpha(c.belly, 0.9));
    cairo_fill(cr);
    if (killed) {
        cairo_new_path(cr);
        cairo_move_to(cr, 3.0, 3.6);
        cairo_line_to(cr, 4.8, 5.4);
        cairo_line_to(cr, 4.2, 6.2);
        cairo_line_to(cr, 6.4, 7.4);
        setColor(cr, palette::juice);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

void larvaPart(cairo_t* cr, const Spec& s, bool killed) {
    const std::string& kind = s.arg;
    bool mirrored = !kind.empty() && kind.back() == 'B';
    if (mirrored) {
        // The mirrored larva walks the other way: the same art flipped about the vertical centre line.
        cairo_translate(cr, s.width, 0);
        cairo_scale(cr, -1, 1);
    }
    if (kind.rfind("larvaHead", 0) == 0)
        larvaLeg(cr, true, killed);
    else if (kind.rfind("larvaTail", 0) == 0)
        larvaLeg(cr, false, killed);
    else
        larvaSegment(cr, killed);
}

// One quarter of the bomb face, with jagged inner edges, centred on a 17 x 17 canvas.
void bombPart(cairo_t* cr, const Spec& s) {
    int i = s.name.empty() ? 0 : s.name[s.name.size() - 5] - '1';  // ...A1.png -> 0
    if (i < 0 || i > 3) i = 0;
    int col = i % 2, row = i / 2;  // row 0 = lower half (game y up)
    double cx = 8.25 + 16.5 * col;
    double cyCairo = 33 - (8.25 + 16.5 * row);
    cairo_save(cr);
    cairo_translate(cr, 8.5 - cx, 8.5 - cyCairo);
    // Clip to the quarter with a zigzag along the two inner edges.
    double x0 = 16.5 * col, y0 = 16.5 * (1 - row), x1 = x0 + 16.5, y1 = y0 + 16.5;
    double ix = col == 0 ? x1 : x0;  // inner vertical edge
    double iy = row == 0 ? y0 : y1;  // inner horizontal edge (cairo)
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x0, y1);
    cairo_close_path(cr);
    cairo_clip(cr);
    // Jagged cut: small teeth cleared along the two inner edges.
    cairo_new_path(cr);
    cairo_push_group(cr);
    drawBlockFace(cr, 0, 0, "blockBomb");
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    for (int k = 0; k < 4; ++k) {
        double t = y0 + k * 4.125;
        double dx = (col == 0 ? -1 : 1) * ((k % 2) ? 1.6 : 0.5);
        cairo_move_to(cr, ix, t);
        cairo_line_to(cr, ix + dx, t + 2.06);
        cairo_line_to(cr, ix, t + 4.125);
        cairo_close_path(cr);
        double u = x0 + k * 4.125;
        double dy = (row == 0 ? 1 : -1) * ((k % 2) ? 0.5 : 1.6);
        cairo_move_to(cr, u, iy);
        cairo_line_to(cr, u + 2.06, iy + dy);
        cairo_line_to(cr, u + 4.125, iy);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

void drawBlockFace(cairo_t* cr, double x, double y, const std::string& kind) {
    BlockColors c = blockColors(kind);
    const double r = 7, lip = 3.2;
    roundedRect(cr, x + 0.5, y + 0.5, 32, 32, r);
    setColor(cr, c.lip);
    cairo_fill(cr);
    roundedRect(cr, x + 0.5, y + 0.5, 32, 32 - lip, r);
    setVertical(cr, y, y + 30, mix(c.face, palette::white, 0.3), c.face);
    cairo_fill(cr);
    ellipse(cr, x + 12, y + 5.5, 8, 2.6);
    setColor(cr, withAlpha(palette::white, 0.35));
    cairo_fill(cr);
    roundedRect(cr, x + 0.5, y + 0.5, 32, 32, r);
    setColor(cr, c.outline);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    if (kind == "blockDynamic") movingMarks(cr, x, y);
    if (kind == "blockBomb") bombEmblem(cr, x, y);
    if (kind == "blockFinish") finishEmblem(cr, x, y);
}

void drawSpikeStrip(cairo_t* cr, double x, double y, double e) {
    const double base = 8.6;  // top of the base plate
    for (int i = 0; i < 4; ++i) {
        double l = x + 0.6 + i * 7.95, m = l + 3.975, rr = l + 7.95;
        double tip = y + base - (base - 0.4) * e;
        if (e > 0.02) {
            cairo_move_to(cr, l, y + base + 0.5);
            cairo_line_to(cr, m, tip);
            cairo_line_to(cr, rr, y + base + 0.5);
            cairo_close_path(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(l, 0, rr, 0);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.97, 0.98, 1.0);
            cairo_pattern_add_color_stop_rgb(p, 0.5, palette::steel.r, palette::steel.g, palette::steel.b);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.6, 0.68);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            setColor(cr, palette::steelDark);
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
        }
    }
    roundedRect(cr, x + 0.4, y + base, 32.2, 11 - base - 0.2, 1.0);
    fillStroke(cr, rgb(150, 160, 176), palette::steelDark, 0.6);
}

void drawLarvaSide(cairo_t* cr, double x, double y, double length, double scale) {
    // An arched larva standing on the line y from x to x + length, head on the right.
    LarvaColors c = larvaColors(false);
    const int n = 13;
    double height = length * 0.62;
    for (int i = n - 1; i >= 0; --i) {
        double t = static_cast<double>(i) / (n - 1);
        double a = M_PI * (1 - t);
        double px = x + length / 2 + std::cos(a) * length / 2;
        double py = y - 4 * scale - std::sin(a) * height;
        larvaBead(cr, px, py, 4.6 * scale, c);
    }
    cairo_save(cr);
    cairo_translate(cr, x + length - 8 * scale, y - 16 * scale);
    cairo_scale(cr, scale, scale);
    larvaLeg(cr, true, false);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, x - 8 * scale, y - 16 * scale);
    cairo_scale(cr, scale, scale);
    larvaLeg(cr, false, false);
    cairo_restore(cr);
}

void drawFinishCheck(cairo_t* cr, double x, double y, double fraction) {
    if (fraction <= 0) return;
    // Two strokes: the short one down-right, then the long one up-right; drawn up to fraction of the path.
    const double ax = x + 9.5, ay = y + 16.5, bx = x + 15, by = y + 22, cx = x + 25.5, cy = y + 9;
    double l1 = std::hypot(bx - ax, by - ay), l2 = std::hypot(cx - bx, cy - by);
    double d = fraction * (l1 + l2);
    cairo_new_path(cr);
    cairo_move_to(cr, ax, ay);
    if (d <= l1) {
        cairo_line_to(cr, ax + (bx - ax) * d / l1, ay + (by - ay) * d / l1);
    } else {
        cairo_line_to(cr, bx, by);
        double k = (d - l1) / l2;
        cairo_line_to(cr, bx + (cx - bx) * k, by + (cy - by) * k);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, palette::white);
    cairo_set_line_width(cr, 6.4);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    setColor(cr, palette::greenDark);
    cairo_set_line_width(cr, 4.0);
    cairo_stroke(cr);
}

void drawActor(cairo_t* cr, const Spec& s) {
    const std::string& kind = s.arg;
    if (kind == "block" || kind == "blockDynamic" || kind == "blockBomb" || kind == "blockFinish") {
        drawBlockFace(cr, 0, 0, kind);
    } else if (kind == "spike") {
        drawSpikeStrip(cr, 0, 0, 1.0);
    } else if (kind == "bombPart") {
        bombPart(cr, s);
    } else {
        larvaPart(cr, s, false);
    }
}

void drawActorKilled(cairo_t* cr, const Spec& s) {
    larvaPart(cr, s, true);
}

void drawSpikeFrame(cairo_t* cr, const Spec& s) {
    // 01 = extended ... 10 = retracted, easing into the plate.
    double t = s.last > s.first ? static_cast<double>(s.index - s.first) / (s.last - s.first) : 0;
    double e = 1 - t * t * (3 - 2 * t);
    drawSpikeStrip(cr, 0, 0, e);
}

}  // namespace art
