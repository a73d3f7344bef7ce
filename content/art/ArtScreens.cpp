// Screen pictures: the HUD heart, text images, panels and popup pages, titles, level bubbles, shadows
// and the guide hand.
#include <cmath>
#include <string>

#include "content/art/ArtParts.h"
#include "content/art/Canvas.h"

namespace art {

namespace {

TextStyle lightText(double outline) {
    TextStyle t;
    t.fill = palette::white;
    t.outline = palette::tealDark;
    t.outlineWidth = outline;
    return t;
}

TextStyle panelInk() {
    TextStyle t;
    t.fill = palette::tealDark;
    t.outlineWidth = 0;
    return t;
}

void redHeart(cairo_t* cr, double cx, double cy, double size, bool filled) {
    heart(cr, cx, cy, size);
    if (filled) {
        setVertical(cr, cy - size / 2, cy + size / 2, rgb(255, 120, 134), palette::red);
        cairo_fill_preserve(cr);
        setColor(cr, palette::redDark);
        cairo_set_line_width(cr, std::max(1.0, size * 0.07));
        cairo_stroke(cr);
        ellipse(cr, cx - size * 0.24, cy - size * 0.2, size * 0.12, size * 0.08);
        setColor(cr, withAlpha(palette::white, 0.7));
        cairo_fill(cr);
    } else {
        setColor(cr, withAlpha(palette::tealDark, 0.15));
        cairo_fill_preserve(cr);
        setColor(cr, withAlpha(palette::tealDark, 0.55));
        cairo_set_line_width(cr, std::max(1.0, size * 0.07));
        cairo_stroke(cr);
    }
}

// Speech-bubble outline of the level markers: body above a tail at the lower left.
void bubblePath(cairo_t* cr, double w, double h, double tail) {
    double bh = h - tail;
    roundedRect(cr, 1, 1, w - 2, bh - 1, std::min(w, bh) * 0.32);
    cairo_move_to(cr, w * 0.22, bh - 2);
    cairo_line_to(cr, w * 0.18, h - 1);
    cairo_line_to(cr, w * 0.5, bh - 2);
    cairo_close_path(cr);
}

void thunderIcon(cairo_t* cr, double cx, double cy, double size) {
    circle(cr, cx, cy, size / 2);
    fillStroke(cr, palette::yellow, palette::orangeDark, 1.5);
    bolt(cr, cx - size * 0.28, cy - size * 0.36, size * 0.5, size * 0.72);
    fillStroke(cr, palette::white, palette::orangeDark, 1.2);
}

}  // namespace

void drawHeart(cairo_t* cr, const Spec& s) {
    // The life count is written on the heart's centre, so the middle stays a plain area.
    redHeart(cr, s.width / 2.0, s.height / 2.0 + 0.5, std::min<double>(s.width, s.height / 0.92) - 2, true);
}

void drawLabel(cairo_t* cr, const Spec& s) {
    TextStyle t = lightText(s.height >= 18 ? 3.0 : 2.0);
    t.shadow = withAlpha(palette::tealDeep, 0.35);
    t.shadowDy = s.height >= 18 ? 1.5 : 0.8;
    textInBox(cr, s.arg, 0, 0, s.width, s.height, 100, t);
}

void drawPanelText(cairo_t* cr, const Spec& s) {
    textInBox(cr, s.arg, 0, 0, s.width, s.height, 100, panelInk());
}

void drawLogo(cairo_t* cr, const Spec& s) {
    const double w = s.width, h = s.height;
    if (s.arg == "intro") {
        // Drawn on white: a teal badge with the larva over the name.
        roundedRect(cr, w * 0.5 - 34, 4, 68, 56, 18);
        setVertical(cr, 4, 60, mix(palette::background, palette::white, 0.2), palette::background);
        cairo_fill_preserve(cr);
        setColor(cr, palette::tealDark);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        drawLarvaSide(cr, w * 0.5 - 18, 52, 36, 0.9);
        TextStyle t = panelInk();
        textInBox(cr, "wrimble", 10, 64, w - 20, h - 66, 100, t);
        return;
    }
    // The share picture's logo: the name with a small larva on its left.
    drawLarvaSide(cr, 7, h - 3, 16, 0.55);
    TextStyle t = lightText(2.5);
    t.shadow = withAlpha(palette::tealDeep, 0.35);
    t.shadowDy = 1;
    textInBox(cr, "Wrimble", 30, 1, w - 32, h - 2, 100, t);
}

void drawSpinner(cairo_t* cr, const Spec& s) {
    // White so a tint shows on it; centred so it turns and mirrors in place.
    const double cx = s.width / 2, cy = s.height / 2, r = std::min(s.width, s.height) / 2 - 4;
    for (int k = 0; k < 10; ++k) {
        double a = k * 2 * M_PI / 10;
        double alpha = 0.25 + 0.75 * k / 9.0;
        double rr = 2.0 + 1.6 * k / 9.0;
        circle(cr, cx + r * std::sin(a), cy - r * std::cos(a), rr);
        setColor(cr, withAlpha(palette::white, alpha));
        cairo_fill(cr);
    }
}

void drawPanel(cairo_t* cr, const Spec& s) {
    const double w = s.width, h = s.height;
    roundedRect(cr, 3, 5, w - 6, h - 7, 20);
    setColor(cr, withAlpha(palette::tealDeep, 0.35));
    cairo_fill(cr);
    roundedRect(cr, 3, 2, w - 6, h - 7, 20);
    setVertical(cr, 2, h - 5, palette::cream, mix(palette::cream, palette::creamShade, 0.6));
    cairo_fill_preserve(cr);
    setColor(cr, palette::tealDark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A light band along the top edge and a row of dots: a friendly frame for the content.
    cairo_save(cr);
    roundedRect(cr, 3, 2, w - 6, h - 7, 20);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w, 16);
    setColor(cr, withAlpha(palette::tealLight, 0.8));
    cairo_fill(cr);
    cairo_restore(cr);
    for (double x = 26; x < w - 20; x += 14) {
        circle(cr, x, 9.5, 1.8);
        setColor(cr, withAlpha(palette::white, 0.9));
        cairo_fill(cr);
    }
    if (s.arg == "A") {
        // The life-time panel keeps its lower part free of text: a larva resting while lives come back.
        const double base = h - 26;
        softEllipse(cr, w / 2, base + 2, 40, 5, withAlpha(palette::tealDeep, 0.25));
        drawLarvaSide(cr, w / 2 - 30, base, 60, 1.3);
        TextStyle z;
        z.fill = withAlpha(palette::tealDark, 0.7);
        textCentred(cr, "z", w / 2 + 44, base - 44, 12, 0, z);
        textCentred(cr, "z", w / 2 + 54, base - 56, 9, 0, z);
    }
}

void drawPopupContent(cairo_t* cr, const Spec& s) {
    const double w = s.width, h = s.height;
    const std::string& page = s.arg;
    // The illustration fills a square on the left; the text the rest.
    const double ix = 8, iy = (h - 80) / 2, is = 80;
    std::string text;
    if (page == "contentBomb") {
        cairo_save(cr);
        cairo_translate(cr, ix + 8, iy + 12);
        cairo_scale(cr, 64 / 33.0, 64 / 33.0);
        drawBlockFace(cr, 0, 0, "blockBomb");
        cairo_restore(cr);
        TextStyle digit;
        digit.fill = palette::red;
        textCentred(cr, "3", ix + 8 + 32, iy + 12 + 32, 24, 0, digit);
        text = "A bomb counts down|while you stand on it.|Step off in time!";
    } else if (page == "contentSpike") {
        const double k = 1.7;
        cairo_save(cr);
        cairo_translate(cr, ix + (is - 33 * k) / 2, iy + (is - 44 * k) / 2);
        cairo_scale(cr, k, k);
        drawBlockFace(cr, 0, 11, "block");
        drawSpikeStrip(cr, 0, 0, 1);
        cairo_restore(cr);
        text = "Spikes shoot out|on every fourth beat.|Keep your feet clear!";
    } else if (page == "contentThunderbolt") {
        thunderIcon(cr, ix + is / 2, iy + is / 2, 70);
        text = "Tap the thunderbolt|to freeze blocks, bombs|and spikes for a while.";
    } else if (page == "contentBonus_thunderbolt3") {
        thunderIcon(cr, ix + 22, iy + 30, 40);
        thunderIcon(cr, ix + 58, iy + 30, 40);
        thunderIcon(cr, ix + 40, iy + 56, 44);
        text = "Bonus!|+3 thunderbolts";
    } else if (page == "contentBonus_thunderbolt1") {
        thunderIcon(cr, ix + is / 2, iy + is / 2, 66);
        text = "Bonus!|+1 thunderbolt";
    } else if (page == "contentBonus_life5") {
        redHeart(cr, ix + is / 2, iy + is / 2, 64, true);
        TextStyle t = lightText(2.5);
        t.outline = palette::redDark;
        textCentred(cr, "+5", ix + is / 2, iy + is / 2 - 1, 24, 50, t);
        text = "Bonus!|+5 lives";
    } else {  // contentLifeWanning
        redHeart(cr, ix + is / 2, iy + is / 2, 64, true);
        cairo_new_path(cr);
        cairo_move_to(cr, ix + is / 2 + 2, iy + 14);
        cairo_line_to(cr, ix + is / 2 - 6, iy + 34);
        cairo_line_to(cr, ix + is / 2 + 6, iy + 44);
        cairo_line_to(cr, ix + is / 2 - 2, iy + 66);
        setColor(cr, palette::cream);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        text = "Leaving now|costs one life.";
    }
    textInBox(cr, text, ix + is + 10, 6, w - (ix + is + 14), h - 12, 22, panelInk());
}

void drawLifeState(cairo_t* cr, const Spec& s) {
    // Five hearts, as many filled as lives (all six pictures share one size).
    int lives = s.arg.empty() ? 0 : s.arg[0] - '0';
    const double size = std::min(s.height - 2, s.width / 5 - 4);
    const double step = s.width / 5;
    for (int k = 0; k < 5; ++k) redHeart(cr, step * (k + 0.5), s.height / 2 + 0.5, size, k < lives);
}

void drawTitle(cairo_t* cr, const Spec& s) {
    const double w = s.width, h = s.height;
    TextStyle t;
    t.fill = palette::yellow;
    t.outline = palette::tealDeep;
    t.outlineWidth = 7;
    t.shadow = withAlpha(palette::tealDeep, 0.45);
    t.shadowDy = 4;
    textInBox(cr, "Wrimble", 4, 28, w - 8, h - 30, 200, t);
    // The larva walks over the letters.
    drawLarvaSide(cr, w * 0.6, 42, 46, 1.15);
}

void drawSoftShadow(cairo_t* cr, const Spec& s) {
    // A soft dark ellipse; stretching it sideways keeps it soft.
    softEllipse(cr, s.width / 2, s.height / 2, s.width / 2, s.height / 2, withAlpha(palette::tealDeep, 0.42));
}

void drawBubble(cairo_t* cr, const Spec& s) {
    const double w = s.width, h = s.height, tail = 7;
    bubblePath(cr, w, h, tail);
    Color face = s.arg == "bonus" ? palette::yellow : palette::cream;
    setVertical(cr, 0, h, mix(face, palette::white, 0.4), face);
    cairo_fill_preserve(cr);
    setColor(cr, s.arg == "bonus" ? palette::orangeDark : palette::tealDark);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    const double cx = w / 2, cy = (h - tail) / 2 + 0.5;
    if (s.arg == "me") {
        // The larva's face: this is where you are.
        cairo_save(cr);
        cairo_translate(cr, cx - 10, cy - 11);
        cairo_scale(cr, 1.25, 1.25);
        Spec head;
        head.width = 16;
        head.height = 16;
        head.arg = "larvaHead";
        drawActor(cr, head);
        cairo_restore(cr);
    } else if (s.arg == "bonus") {
        star(cr, cx, cy + 0.5, 9.5, 4.2, 5, 0);
        fillStroke(cr, palette::white, palette::orangeDark, 1.2);
    } else {
        for (int k = -1; k <= 1; ++k) {
            circle(cr, cx + k * 6, cy, 2);
            setColor(cr, palette::tealDark);
            cairo_fill(cr);
        }
    }
}

void drawBubblePreview(cairo_t* cr, const Spec& s) {
    // The bubble grown to twice the plain bubble, showing the new block inside.
    const double w = s.width, h = s.height, tail = 12;
    bubblePath(cr, w, h, tail);
    setVertical(cr, 0, h, palette::white, palette::cream);
    cairo_fill_preserve(cr);
    setColor(cr, palette::tealDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    double bh = h - tail;
    cairo_save(cr);
    if (s.arg == "bomb") {
        cairo_translate(cr, w / 2 - 19, bh / 2 - 19);
        cairo_scale(cr, 38 / 33.0, 38 / 33.0);
        drawBlockFace(cr, 0, 0, "blockBomb");
        cairo_restore(cr);
        TextStyle digit;
        digit.fill = palette::red;
        textCentred(cr, "5", w / 2, bh / 2, 14, 0, digit);
    } else {
        cairo_translate(cr, w / 2 - 18, bh / 2 - 22);
        cairo_scale(cr, 36 / 33.0, 36 / 33.0);
        drawBlockFace(cr, 0, 11, "block");
        drawSpikeStrip(cr, 0, 0, 1);
        cairo_restore(cr);
    }
}

void drawHand(cairo_t* cr, const Spec& s) {
    // A white glove pointing down-right: the fingertip is on the lower-right corner (the anchor), the
    // hand and cuff reach up-left. The pressed hand bends the finger onto the screen.
    const double w = s.width, h = s.height;
    const bool press = s.arg == "press";
    const Color glove = palette::white, line = palette::tealDeep,
                fold = mix(palette::white, palette::creamShade, 0.5);
    cairo_save(cr);
    cairo_translate(cr, w - 2.5, h - 2.5);
    cairo_rotate(cr, std::atan2(h, w));
    const double finger = press ? 16 : 20;
    // Cuff.
    roundedRect(cr, -47, -11, 10, 23, 3);
    fillStroke(cr, palette::orange, line, 1.2);
    // Palm.
    roundedRect(cr, -39, -9, 24, 20, 8);
    fillStroke(cr, glove, line, 1.2);
    // Curled fingers along the front of the palm.
    for (int k = 0; k < 3; ++k) {
        roundedRect(cr, -21 - k * 1.5, 1 + k * 3.4, 9 - k, 4.2, 2.1);
        fillStroke(cr, fold, line, 1.0);
    }
    // Thumb along the top.
    cairo_save(cr);
    cairo_translate(cr, -23, -8);
    cairo_rotate(cr, 0.25);
    roundedRect(cr, -6, -3, 13, 6, 3);
    fillStroke(cr, glove, line, 1.0);
    cairo_restore(cr);
    // Index finger.
    roundedRect(cr, -finger, -3.3, finger, 6.6, 3.3);
    fillStroke(cr, glove, line, 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, -5.5, -1.6);
    cairo_arc(cr, -5.5, 0, 1.6, -M_PI / 2, M_PI / 2);
    setColor(cr, withAlpha(line, 0.5));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (press) {
        // Short lines around the tip: the tap.
        for (int k = 0; k < 3; ++k) {
            double a = M_PI * (1.0 + 0.25 * k);
            cairo_new_path(cr);
            cairo_move_to(cr, w - 3 + 4 * std::cos(a), h - 3 + 4 * std::sin(a));
            cairo_line_to(cr, w - 3 + 8 * std::cos(a), h - 3 + 8 * std::sin(a));
            setColor(cr, palette::orange);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
    }
}

}  // namespace art
