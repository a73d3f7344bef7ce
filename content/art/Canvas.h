// Drawing primitives of the art generator on cairo. Every routine works in points with cairo's y axis
// pointing down; the caller has already scaled the context by the content scale.
#pragma once

#include <cairo.h>

#include <string>

namespace art {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

// A colour from 0-255 channels.
constexpr Color rgb(int r, int g, int b, double a = 1.0) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}
// Linear blend of two colours (t = 0 gives a).
Color mix(Color a, Color b, double t);
// Channels multiplied by f (f < 1 darkens), alpha kept.
Color shade(Color c, double f);
// The colour with another alpha.
Color withAlpha(Color c, double a);

// The game's palette: one visual language for every picture.
namespace palette {
inline constexpr Color background = rgb(87, 213, 201);  // scene colour every picture sits on
inline constexpr Color tealDark = rgb(22, 117, 111);    // outlines and icons
inline constexpr Color tealDeep = rgb(14, 84, 80);
inline constexpr Color tealLight = rgb(170, 236, 229);
inline constexpr Color cream = rgb(255, 251, 240);
inline constexpr Color creamShade = rgb(232, 221, 196);
inline constexpr Color white = rgb(255, 255, 255);
inline constexpr Color orange = rgb(255, 160, 52);
inline constexpr Color orangeDark = rgb(205, 104, 20);
inline constexpr Color yellow = rgb(255, 210, 60);
inline constexpr Color yellowDark = rgb(214, 152, 18);
inline constexpr Color red = rgb(236, 72, 88);
inline constexpr Color redDark = rgb(160, 32, 52);
inline constexpr Color green = rgb(96, 196, 78);
inline constexpr Color greenDark = rgb(46, 130, 44);
inline constexpr Color larva = rgb(168, 226, 72);
inline constexpr Color larvaDark = rgb(70, 136, 30);
inline constexpr Color larvaBelly = rgb(222, 246, 150);
inline constexpr Color juice = rgb(236, 66, 98);  // the larva's "blood": a juicy pink
inline constexpr Color slate = rgb(64, 70, 92);
inline constexpr Color slateDark = rgb(36, 40, 56);
inline constexpr Color steel = rgb(214, 222, 232);
inline constexpr Color steelDark = rgb(96, 108, 124);
}  // namespace palette

void setColor(cairo_t* cr, Color c);
// Sets a vertical linear gradient from y0 (top colour) to y1 (bottom colour) as the source.
void setVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom);
// Sets a radial gradient centred at (cx, cy) from the inner colour to the outer colour at radius r.
void setRadial(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A heart whose bounding box is centred at (cx, cy), size wide and about 0.9 size tall.
void heart(cairo_t* cr, double cx, double cy, double size);
// A star of n points with outer and inner radius, first point at angle rotation (radians, 0 = up).
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
// A lightning bolt filling the box (x, y, w, h).
void bolt(cairo_t* cr, double x, double y, double w, double h);

// Fills the current path with fill, then strokes it with outline of the given width (0 = none).
void fillStroke(cairo_t* cr, Color fill, Color outline, double width);

// A soft, blurred-looking ellipse of shadow colour (for drop shadows and ground shadows).
void softEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Color c);

// Text set in DejaVu Sans Bold.
struct TextStyle {
    Color fill = palette::white;
    Color outline = palette::tealDark;
    double outlineWidth = 0;  // total stroke width in points (half of it lies outside the letters)
    Color shadow = {0, 0, 0, 0};
    double shadowDy = 0;
};

void selectFont(cairo_t* cr, double size);
// Ink extents of text at font size 1.
cairo_text_extents_t inkExtents(cairo_t* cr, const std::string& text);
// Draws lines of text ("|" separates lines) centred in the box, as large as fits (at most maxSize).
void textInBox(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double maxSize,
               const TextStyle& style);
// Draws text with its ink centred on (cx, cy) at the given font size, squeezed horizontally to fit maxWidth.
void textCentred(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth,
                 const TextStyle& style);

}  // namespace art
