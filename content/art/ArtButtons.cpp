// Buttons: a raised face on a darker lip; the pressed look sinks the face onto the lip and darkens it.
#include <cmath>
#include <string>

#include "content/art/ArtParts.h"
#include "content/art/Canvas.h"

namespace art {

namespace {

// Paints one button picture in layers: lip, face, highlight, then icon. The name in the spec's arg
// is read twice, once to choose shape and colours and once to choose the icon, so a new button may
// need an entry in both chains. The helpers share the cairo context and its current path: some
// only lay a path, others paint it and clear it, so the order of calls matters. Icon helpers take
// a centre and a size s and draw in fractions of s, which lets them scale with the button.
enum class Shape { Round, Square, Pill };

// The defaults serve each name that lookFor does not list, such as "levels" or "share": a cream
// square with a dark teal icon.
struct Look {
    Shape shape = Shape::Square;
    Color face = palette::cream;
    Color icon = palette::tealDark;
};

// Returns the colours of the raised state; drawButton derives the pressed shades from them. "back"
// and "setting" change only the shape and keep the default colours.
Look lookFor(const std::string& icon) {
    Look l;
    if (icon == "thunderbolt") {
        l.shape = Shape::Round;
        l.face = palette::yellow;
        l.icon = palette::white;
    } else if (icon == "next" || icon == "replay") {
        l.face = palette::orange;
        l.icon = palette::white;
    } else if (icon == "check") {
        l.shape = Shape::Pill;
        l.face = palette::green;
        l.icon = palette::white;
    } else if (icon == "exit") {
        l.shape = Shape::Pill;
        l.face = palette::red;
        l.icon = palette::white;
    } else if (icon == "close") {
        l.shape = Shape::Round;
        l.face = palette::red;
        l.icon = palette::white;
    } else if (icon == "rewardVideo") {
        l.face = palette::orange;
        l.icon = palette::white;
    } else if (icon == "back" || icon == "setting") {
        l.shape = Shape::Round;
    }
    return l;
}

// Only lays the path and paints nothing. drawButton calls it for lip, face and highlight clip with
// the same shape and size, so the three outlines match. Round becomes an ellipse when w and h
// differ.
void shapePath(cairo_t* cr, Shape shape, double x, double y, double w, double h) {
    switch (shape) {
        case Shape::Round:
            ellipse(cr, x + w / 2, y + h / 2, w / 2, h / 2);
            break;
        case Shape::Pill:
            roundedRect(cr, x, y, w, h, h / 2);
            break;
        case Shape::Square:
            roundedRect(cr, x, y, w, h, std::min(w, h) * 0.26);
            break;
    }
}

// cairo_stroke clears the path, so a caller that wants the same line again must lay it again, as
// slash does.
void stroke(cairo_t* cr, Color c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Lays the triangle without painting it; the caller fills it. The tip points along angle: with
// size 10 it lies 10 ahead of (x, y), the back corners 6 behind and 8.5 to either side.
// cairo_restore undoes the transform but keeps the path.
void arrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, size, 0);
    cairo_line_to(cr, -size * 0.6, -size * 0.85);
    cairo_line_to(cr, -size * 0.6, size * 0.85);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// A circular arrow around (cx, cy) from angle a0 to a1 (radians, clockwise) with a head at a1.
void roundArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, double width, Color c) {
    // Without a fresh path, cairo_arc would draw a line from any current point to the start of the
    // arc.
    cairo_new_path(cr);
    // The arc stops short of a1 so its blunt end hides under the head. For "replay", r is 0.3 s
    // and the head size 0.15 s: the arc ends about 0.015 s past the head's centre, well before the
    // tip.
    cairo_arc(cr, cx, cy, r, a0, a1 - 0.25);
    stroke(cr, c, width);
    arrowHead(cr, cx + r * std::cos(a1 - 0.3), cy + r * std::sin(a1 - 0.3), a1 + M_PI / 2, width * 1.5);
    setColor(cr, c);
    cairo_fill(cr);
}

void speaker(cairo_t* cr, double cx, double cy, double s, Color c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.42 * s, cy - 0.16 * s);
    cairo_line_to(cr, cx - 0.24 * s, cy - 0.16 * s);
    cairo_line_to(cr, cx + 0.02 * s, cy - 0.38 * s);
    cairo_line_to(cr, cx + 0.02 * s, cy + 0.38 * s);
    cairo_line_to(cr, cx - 0.24 * s, cy + 0.16 * s);
    cairo_line_to(cr, cx - 0.42 * s, cy + 0.16 * s);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, s * 0.06);
    // The path is kept so the stroke can follow it, which grows the silhouette by 0.03 s on each
    // side.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void note(cairo_t* cr, double cx, double cy, double s, Color c) {
    setColor(cr, c);
    ellipse(cr, cx - 0.22 * s, cy + 0.24 * s, 0.13 * s, 0.1 * s);
    ellipse(cr, cx + 0.2 * s, cy + 0.16 * s, 0.13 * s, 0.1 * s);
    cairo_fill(cr);
    cairo_new_path(cr);
    // Each stem stands just inside the right edge of its note head: the left head ends at -0.09 s
    // and its stem is at -0.1 s.
    cairo_move_to(cr, cx - 0.1 * s, cy + 0.24 * s);
    cairo_line_to(cr, cx - 0.1 * s, cy - 0.3 * s);
    cairo_line_to(cr, cx + 0.32 * s, cy - 0.38 * s);
    cairo_line_to(cr, cx + 0.32 * s, cy + 0.16 * s);
    stroke(cr, c, 0.07 * s);
    // A second beam, parallel to the first and 0.13 s below it.
    cairo_move_to(cr, cx - 0.1 * s, cy - 0.17 * s);
    cairo_line_to(cr, cx + 0.32 * s, cy - 0.25 * s);
    stroke(cr, c, 0.09 * s);
}

void slash(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.34 * s, cy - 0.34 * s);
    cairo_line_to(cr, cx + 0.34 * s, cy + 0.34 * s);
    stroke(cr, palette::white, 0.16 * s);
    // The same line again, narrower: the white below shows as a rim of 0.035 s on each side of the
    // red.
    cairo_move_to(cr, cx - 0.34 * s, cy - 0.34 * s);
    cairo_line_to(cr, cx + 0.34 * s, cy + 0.34 * s);
    stroke(cr, palette::red, 0.09 * s);
}

void podium(cairo_t* cr, double cx, double cy, double s, Color c) {
    setColor(cr, c);
    double bw = 0.22 * s, base = cy + 0.36 * s;
    // The outer steps are 0.02 s narrower than the middle one, which leaves equal gaps: they span
    // -0.33 s to -0.13 s, -0.11 s to 0.11 s and 0.13 s to 0.33 s.
    roundedRect(cr, cx - bw * 1.5, base - 0.3 * s, bw - 0.02 * s, 0.3 * s, 0.03 * s);
    roundedRect(cr, cx - bw * 0.5, base - 0.46 * s, bw, 0.46 * s, 0.03 * s);
    roundedRect(cr, cx + bw * 0.5 + 0.02 * s, base - 0.22 * s, bw - 0.02 * s, 0.22 * s, 0.03 * s);
    cairo_fill(cr);
    star(cr, cx, cy - 0.3 * s, 0.16 * s, 0.07 * s, 5, 0);
    fillStroke(cr, palette::yellow, shade(palette::yellowDark, 0.9), 0.03 * s);
}

void gear(cairo_t* cr, double cx, double cy, double s, Color c) {
    cairo_new_path(cr);
    const int teeth = 8;
    // Four points make a tooth: two on the outer radius, then two on the inner. Points 0 and 1
    // form a flat top, 2 and 3 the valley, for 32 points in all.
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * M_PI / (teeth * 4);
        double r = (i % 4 < 2) ? 0.4 * s : 0.3 * s;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    circle(cr, cx, cy, 0.13 * s);
    // Even-odd turns the inner circle into a hole whichever way it runs. The rule stays set on the
    // context, so it is put back to winding for later fills.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void checkMark(cairo_t* cr, double cx, double cy, double s, Color c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.3 * s, cy + 0.02 * s);
    cairo_line_to(cr, cx - 0.08 * s, cy + 0.24 * s);
    cairo_line_to(cr, cx + 0.32 * s, cy - 0.22 * s);
    stroke(cr, c, 0.14 * s);
}

// Draws the icon of the button into the square of side s centred at (cx, cy).
void drawIcon(cairo_t* cr, const std::string& icon, double cx, double cy, double s, double w, double /*h*/,
              Color c) {
    // A name that matches no branch draws nothing and leaves the face bare.
    TextStyle text;
    text.fill = c;
    if (icon == "levels") {
        setColor(cr, c);
        double q = 0.3 * s, g = 0.08 * s;
        for (int i = 0; i < 4; ++i) {
            // i % 2 is the column and i / 2 the row. The tiles start at -0.34 s and 0.04 s and end
            // at 0.34 s, so the grid is centred.
            double x = cx - q - g / 2 + (i % 2) * (q + g), y = cy - q - g / 2 + (i / 2) * (q + g);
            roundedRect(cr, x, y, q, q, q * 0.3);
        }
        cairo_fill(cr);
    } else if (icon == "thunderbolt") {
        // The bolt sits up and left; the lower right keeps a dark badge where the count is written.
        bolt(cr, cx - 0.36 * s, cy - 0.42 * s, 0.56 * s, 0.74 * s);
        fillStroke(cr, palette::white, palette::orangeDark, 0.06 * s);
    } else if (icon == "rank" || icon == "ranking") {
        podium(cr, cx, cy, s, c);
    } else if (icon == "guide" || icon == "playGuide") {
        circle(cr, cx, cy, 0.38 * s);
        stroke(cr, c, 0.08 * s);
        textCentred(cr, "?", cx, cy, 0.5 * s, 0, text);
    } else if (icon == "share") {
        double r = 0.1 * s;
        double ax = cx + 0.24 * s, ay = cy - 0.22 * s, bx = cx - 0.24 * s, by = cy, dx = cx + 0.24 * s,
               dy = cy + 0.22 * s;
        cairo_new_path(cr);
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, bx, by);
        cairo_line_to(cr, dx, dy);
        stroke(cr, c, 0.07 * s);
        // The dots come after the lines to cover their ends and the joint.
        setColor(cr, c);
        circle(cr, ax, ay, r);
        circle(cr, bx, by, r);
        circle(cr, dx, dy, r);
        cairo_fill(cr);
    } else if (icon == "next") {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 0.26 * s, cy - 0.34 * s);
        cairo_line_to(cr, cx + 0.36 * s, cy);
        cairo_line_to(cr, cx - 0.26 * s, cy + 0.34 * s);
        cairo_close_path(cr);
        fillStroke(cr, c, c, 0.08 * s);
    } else if (icon == "replay") {
        roundArrow(cr, cx, cy, 0.3 * s, -M_PI * 0.35, M_PI * 1.3, 0.1 * s, c);
    } else if (icon == "sync") {
        // Two arrows half a turn apart, each given a sweep of 0.8 pi, with 0.2 pi between them.
        roundArrow(cr, cx, cy, 0.3 * s, M_PI * 0.15, M_PI * 0.95, 0.09 * s, c);
        roundArrow(cr, cx, cy, 0.3 * s, M_PI * 1.15, M_PI * 1.95, 0.09 * s, c);
    } else if (icon == "back") {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + 0.28 * s, cy);
        cairo_line_to(cr, cx - 0.12 * s, cy);
        stroke(cr, c, 0.14 * s);
        // The head reaches back to about -0.03 s and so overlaps the shaft, which ends at -0.12 s;
        // no gap shows between them.
        arrowHead(cr, cx - 0.16 * s, cy, M_PI, 0.22 * s);
        setColor(cr, c);
        cairo_fill(cr);
    } else if (icon == "setting") {
        gear(cr, cx, cy, s, c);
    } else if (icon == "soundOn" || icon == "soundOff") {
        speaker(cr, cx - 0.06 * s, cy, s, c);
        if (icon == "soundOn") {
            for (int i = 1; i <= 2; ++i) {
                cairo_new_path(cr);
                // The radii come to 0.18 s and 0.32 s, each arc opening about 46 degrees above and
                // below the horizontal.
                cairo_arc(cr, cx - 0.02 * s, cy, 0.14 * s * i + 0.04 * s, -0.8, 0.8);
                stroke(cr, c, 0.06 * s);
            }
        } else {
            slash(cr, cx, cy, s);
        }
    } else if (icon == "musicOn" || icon == "musicOff") {
        note(cr, cx, cy, s, c);
        if (icon == "musicOff") slash(cr, cx, cy, s);
    } else if (icon == "rate") {
        star(cr, cx, cy + 0.03 * s, 0.38 * s, 0.17 * s, 5, 0);
        fillStroke(cr, palette::yellow, palette::yellowDark, 0.05 * s);
    } else if (icon == "fB") {
        // A speech bubble with a heart: the social page.
        roundedRect(cr, cx - 0.36 * s, cy - 0.3 * s, 0.72 * s, 0.5 * s, 0.14 * s);
        cairo_move_to(cr, cx - 0.18 * s, cy + 0.18 * s);
        cairo_line_to(cr, cx - 0.26 * s, cy + 0.36 * s);
        cairo_line_to(cr, cx + 0.0 * s, cy + 0.18 * s);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
        heart(cr, cx, cy - 0.05 * s, 0.3 * s);
        setColor(cr, palette::red);
        cairo_fill(cr);
    } else if (icon == "check") {
        checkMark(cr, cx, cy, s, c);
    } else if (icon == "exit") {
        text.outlineWidth = 0;
        // The one icon that uses w: s follows the shorter side of the face and does not tell how
        // much room a word has across a wide pill.
        textCentred(cr, "EXIT", cx, cy, 0.5 * s, w * 0.7, text);
    } else if (icon == "close") {
        cairo_new_path(cr);
        double d = 0.2 * s;
        cairo_move_to(cr, cx - d, cy - d);
        cairo_line_to(cr, cx + d, cy + d);
        cairo_move_to(cr, cx + d, cy - d);
        cairo_line_to(cr, cx - d, cy + d);
        stroke(cr, c, 0.13 * s);
    } else if (icon == "rewardVideo") {
        // A play mark and "+5" with a small heart: watch a video for five lives.
        double px = cx - 0.55 * s;
        // This row is wider than s, from -0.69 s at the play mark to beyond 0.62 s at the heart,
        // so it needs a face clearly wider than tall.
        cairo_new_path(cr);
        cairo_move_to(cr, px - 0.14 * s, cy - 0.24 * s);
        cairo_line_to(cr, px + 0.24 * s, cy);
        cairo_line_to(cr, px - 0.14 * s, cy + 0.24 * s);
        cairo_close_path(cr);
        fillStroke(cr, c, c, 0.06 * s);
        textCentred(cr, "+5", cx + 0.12 * s, cy, 0.42 * s, 0, text);
        heart(cr, cx + 0.62 * s, cy, 0.32 * s);
        fillStroke(cr, palette::red, palette::white, 0.05 * s);
    }
}

}  // namespace

void drawButton(cairo_t* cr, const Spec& pic, bool pressed) {
    const double w = pic.width, h = pic.height;
    Look look = lookFor(pic.arg);
    // The lip is 8 % of the shorter side but at least 2: a 100 by 60 picture gets 4.8, a 20 by 20
    // one gets 2 instead of 1.6.
    double lip = std::max(2.0, std::min(w, h) * 0.08);
    // One point stays free all round for the outline. With h = 60 and a lip of 4.8 the face is
    // 53.2 high, and the lip ends at 1 + 4.8 + 53.2 = 59.
    double x = 1, y = 1, fw = w - 2, fh = h - 2 - lip;
    Color face = pressed ? shade(look.face, 0.86) : look.face;
    Color edge = shade(look.face, 0.68);
    // A pressed face lies exactly where the lip would be and would cover it.
    if (!pressed) {
        shapePath(cr, look.shape, x, y + lip, fw, fh);
        setColor(cr, edge);
        cairo_fill(cr);
    }
    double top = pressed ? y + lip : y;
    shapePath(cr, look.shape, x, top, fw, fh);
    setVertical(cr, top, top + fh, mix(face, palette::white, 0.25), face);
    cairo_fill_preserve(cr);
    // Taken from look.face, not the darkened face, so the outline is the same in both states.
    setColor(cr, withAlpha(shade(look.face, 0.6), 0.9));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // A soft highlight on the upper part of the face.
    cairo_save(cr);
    // The stroke cleared the path, so it is laid again for the clip. The restore below lifts the
    // clip, which would otherwise cut the icon and the badge too.
    shapePath(cr, look.shape, x, top, fw, fh);
    cairo_clip(cr);
    ellipse(cr, x + fw / 2, top + fh * 0.18, fw * 0.42, fh * 0.22);
    setColor(cr, withAlpha(palette::white, pressed ? 0.12 : 0.3));
    cairo_fill(cr);
    cairo_restore(cr);
    Color icon = pressed ? shade(look.icon, 0.9) : look.icon;
    double s = std::min(fw, fh);
    // The centre is measured from top, so the icon sinks together with the face.
    drawIcon(cr, pic.arg, x + fw / 2, top + fh / 2, s, w, h, icon);
    // Comes after the icon so the badge covers the bolt. It spans 21 to 41 across, centred on 31,
    // and its height is measured from h, not from top.
    if (pic.arg == "thunderbolt") {
        // The count is written bottom-centred 31 points from the left and 3 up: a dark badge holds it,
        // fixed to the picture so it stays under the digits when the face sinks.
        roundedRect(cr, 31 - 10, h - 15.5, 20, 14, 7);
        fillStroke(cr, withAlpha(palette::tealDeep, 0.9), palette::white, 1.2);
    }
}

}  // namespace art
