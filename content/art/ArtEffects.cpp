// Frame animations of the effect sheet. Every frame of a sequence is drawn from its position t in the
// sequence (0 at the first frame, 1 at the last), so the sequences move smoothly at any frame count.
#include <cmath>
#include <cstdint>

#include "content/art/ArtParts.h"
#include "content/art/Canvas.h"

namespace art {

namespace {

double progress(const Spec& s) {
    return s.last > s.first ? static_cast<double>(s.index - s.first) / (s.last - s.first) : 0.0;
}

double easeOut(double t) {
    return 1 - (1 - t) * (1 - t);
}
double smooth(double t) {
    return t * t * (3 - 2 * t);
}
double clamp01(double t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

// A small fixed-seed generator: the same frames on every build.
struct Random {
    uint32_t state;
    explicit Random(uint32_t seed) : state(seed) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / static_cast<double>(0x1000000);
    }
};

void juiceDrop(cairo_t* cr, double x, double y, double r, double stretch, double angle, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    ellipse(cr, 0, 0, r * stretch, r);
    setColor(cr, withAlpha(shade(palette::juice, 0.8), alpha));
    cairo_set_line_width(cr, std::max(0.5, r * 0.25));
    cairo_stroke_preserve(cr);
    setColor(cr, withAlpha(palette::juice, alpha));
    cairo_fill(cr);
    ellipse(cr, -r * 0.3 * stretch, -r * 0.35, r * 0.35 * stretch, r * 0.28);
    setColor(cr, withAlpha(palette::white, 0.6 * alpha));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void drawBloodBurst(cairo_t* cr, const Spec& s) {
    // The sprite is anchored at (0.5, 0.6): the burst centre sits 40 % from the top.
    const double cx = s.width * 0.5, cy = s.height * 0.4;
    double t = progress(s);
    Random rnd(0xB10D5EEDu);
    const int drops = 12;
    if (t < 0.31) {
        // Frames 01-09: the swelling before the splash.
        double u = t / 0.31;
        for (int k = 0; k < 6; ++k) {
            double a = k * M_PI / 3 + 0.4;
            double d = 2.5 * u;
            juiceDrop(cr, cx + d * std::cos(a), cy + d * std::sin(a), 1.5 + 2.2 * u, 1, a, 1);
        }
        juiceDrop(cr, cx, cy, 2.5 + 4.5 * u, 1, 0, 1);
        return;
    }
    double u = easeOut((t - 0.31) / 0.69);
    double fade = 1 - smooth(clamp01((t - 0.6) / 0.4));
    // The splat in the middle spreads and fades first.
    double core = 7 * (1 - u) + 2;
    juiceDrop(cr, cx, cy + 2 * u, core, 1.2, 0, fade * (1 - 0.5 * u));
    for (int k = 0; k < drops; ++k) {
        double a = 2 * M_PI * (k + 0.5 * rnd.next()) / drops;
        double speed = 9 + 9 * rnd.next();
        double r0 = 1.4 + 2.0 * rnd.next();
        double d = speed * u;
        double x = cx + d * std::cos(a);
        double y = cy + d * std::sin(a) + 7 * u * u;  // falls as it flies
        double r = r0 * (1 - 0.55 * u);
        juiceDrop(cr, x, y, r, 1 + 0.8 * (1 - u), a, fade);
    }
}

void drawBloodWater(cairo_t* cr, const Spec& s) {
    // Anchored at (0.05, 1): the pool hangs from its top edge and spreads to the right.
    double t = progress(s);
    double u = easeOut(t);
    const double x0 = s.width * 0.05 - 1;
    double w = 6 + (s.width - 8) * u;
    double depth = 2.2 + (s.height - 3.5) * u;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, 0.3);
    cairo_line_to(cr, x0 + w, 0.3);
    cairo_curve_to(cr, x0 + w + 1.5, depth * 0.5, x0 + w * 0.8, depth, x0 + w * 0.5, depth);
    cairo_curve_to(cr, x0 + w * 0.2, depth, x0 - 1, depth * 0.6, x0, 0.3);
    cairo_close_path(cr);
    setColor(cr, shade(palette::juice, 0.85));
    cairo_fill_preserve(cr);
    setColor(cr, shade(palette::juice, 0.62));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    ellipse(cr, x0 + w * 0.45, depth * 0.38, w * 0.3, depth * 0.16);
    setColor(cr, withAlpha(palette::white, 0.35));
    cairo_fill(cr);
}

void drawBloodSoul(cairo_t* cr, const Spec& s) {
    // Anchored at its bottom centre above the head: a little spirit rises, sways and fades.
    double t = progress(s);
    double rise = easeOut(t);
    double alpha = clamp01(t / 0.15) * (1 - smooth(clamp01((t - 0.6) / 0.4)));
    double gh = 19, gw = 14;
    double cx = s.width / 2 + 3.5 * std::sin(t * 2 * M_PI * 1.25);
    double bottom = s.height - 1 - (s.height - gh - 6) * rise;
    double top = bottom - gh;
    cairo_save(cr);
    cairo_push_group(cr);
    // Body: a rounded drop with a wavy hem.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - gw / 2, top + gw / 2);
    cairo_arc(cr, cx, top + gw / 2, gw / 2, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + gw / 2, bottom - 2);
    double sway = std::sin(t * 2 * M_PI * 3) * 1.2;
    for (int k = 0; k < 3; ++k) {
        double xa = cx + gw / 2 - (k + 0.5) * gw / 3, xb = cx + gw / 2 - (k + 1) * gw / 3;
        cairo_curve_to(cr, xa + sway, bottom + 1.5, xa - sway, bottom + 1.5, xb, bottom - 2);
    }
    cairo_close_path(cr);
    setRadial(cr, cx - 2, top + 5, gh, palette::white, rgb(220, 250, 246));
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(palette::tealDark, 0.5));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Closed, content eyes.
    for (int e = -1; e <= 1; e += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + e * 2.6, top + 7.5, 1.3, M_PI * 1.1, M_PI * 1.9);
        setColor(cr, palette::tealDeep);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Halo.
    ellipse(cr, cx, top - 1.8, 4.6, 1.4);
    setColor(cr, palette::yellow);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void drawFinishCheckFrame(cairo_t* cr, const Spec& s) {
    // Frame 01 equals the finish block's file image; the check is drawn stroke by stroke up to frame 10.
    drawBlockFace(cr, 0, 0, "blockFinish");
    drawFinishCheck(cr, 0, 0, smooth(progress(s)));
}

void drawTwinkle(cairo_t* cr, const Spec& s) {
    double t = progress(s);
    const double cx = s.width / 2, cy = s.height / 2;
    // The big sparkle swells, turns and shrinks away; three small ones blink around it.
    double grow = std::sin(M_PI * clamp01(t / 0.9));
    double r = 17 * grow;
    if (r > 0.3) {
        softEllipse(cr, cx, cy, r * 0.9, r * 0.9, withAlpha(palette::yellow, 0.45 * grow));
        star(cr, cx, cy, r, r * 0.22, 4, t * M_PI / 2);
        fillStroke(cr, palette::white, withAlpha(palette::yellow, 0.9), 0.8);
    }
    const double sx[] = {-11, 12, 8}, sy[] = {-10, -7, 12}, phase[] = {0.1, 0.3, 0.5};
    for (int k = 0; k < 3; ++k) {
        double u = clamp01((t - phase[k]) / 0.45);
        double g = std::sin(M_PI * u);
        if (g <= 0.02) continue;
        star(cr, cx + sx[k], cy + sy[k], 5 * g, 1.2 * g, 4, 0);
        setColor(cr, withAlpha(palette::white, 0.95));
        cairo_fill(cr);
    }
}

void drawGuideTimer(cairo_t* cr, const Spec& s) {
    // Shown in place of the thunderbolt button while the freeze lasts: a yellow dial that empties.
    double left = 1 - progress(s);
    const double cx = s.width / 2, cy = s.height / 2 - 1, r = std::min(s.width, s.height) / 2 - 2.5;
    circle(cr, cx, cy + 2, r);
    setColor(cr, shade(palette::yellow, 0.62));
    cairo_fill(cr);
    circle(cr, cx, cy, r);
    setColor(cr, palette::cream);
    cairo_fill(cr);
    if (left > 0.001) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r - 2.5, -M_PI / 2, -M_PI / 2 + left * 2 * M_PI);
        cairo_close_path(cr);
        setColor(cr, palette::yellow);
        cairo_fill(cr);
    }
    for (int k = 0; k < 12; ++k) {
        double a = k * M_PI / 6;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + (r - 1.2) * std::sin(a), cy - (r - 1.2) * std::cos(a));
        cairo_line_to(cr, cx + (r - 3.2) * std::sin(a), cy - (r - 3.2) * std::cos(a));
        setColor(cr, withAlpha(palette::tealDark, 0.6));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
    circle(cr, cx, cy, r);
    setColor(cr, palette::orangeDark);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    bolt(cr, cx - 7, cy - 10, 14, 20);
    fillStroke(cr, palette::white, palette::orangeDark, 1.2);
}

}  // namespace art
