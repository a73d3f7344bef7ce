// Image-font glyphs: one picture per character, set in DejaVu Sans Bold. All glyphs of a font share one
// height and one baseline, so rows of them line up whether the font aligns by middle or by top. A glyph's
// ink is narrowed to fit its picture, outline whole: the outline keeps its width on every stroke.
#include <map>
#include <string>

#include "content/art/ArtParts.h"
#include "content/art/Canvas.h"

namespace art {

namespace {

struct FontStyle {
    TextStyle text;
    double inset = 1.0;    // free points above and below the digits' ink
    double edge = 0.0;     // free points left and right of the ink, where the layout lays neighbours over it
    double oneEdge = 0.0;  // the same for the "1"
};

FontStyle styleFor(const std::string& font) {
    FontStyle f;
    TextStyle& t = f.text;
    if (font == "heartCount") {
        t.fill = palette::white;
        t.outline = palette::redDark;
        t.outlineWidth = 1.6;
    } else if (font == "timeCountA") {
        t.fill = palette::tealDark;
        t.outline = palette::white;
        t.outlineWidth = 1.6;
    } else if (font == "itemCount") {
        t.fill = palette::white;
        t.outline = palette::tealDeep;
        t.outlineWidth = 1.2;
    } else if (font == "shareLevelCount") {
        t.fill = palette::white;
        t.outline = palette::tealDark;
        t.outlineWidth = 3.0;
        f.inset = 0.5;
    } else if (font == "enableCount") {
        t.fill = palette::white;
        t.outline = palette::tealDark;
        t.outlineWidth = 6.0;
        t.shadow = withAlpha(palette::tealDeep, 0.55);
        t.shadowDy = 3.5;
        f.inset = 1.0;
        // The level strip lays a number's glyphs 6 points over each other: that much stays clear on each
        // side, so the overlap falls on clear edges and the digits' ink stands apart. The "1" keeps only a
        // sliver: beside another digit the overlap falls on that digit's clear edge, and "11" is laid 20
        // points apart, so wide clear edges would split it into two numbers "1".
        f.edge = 6.0;
        f.oneEdge = 1.5;
    } else if (font == "disableCount") {
        t.fill = rgb(186, 232, 226);
        t.outline = withAlpha(rgb(44, 150, 142), 0.9);
        t.outlineWidth = 6.0;
        t.shadow = withAlpha(palette::tealDeep, 0.25);
        t.shadowDy = 3.5;
        f.edge = 6.0;
        f.oneEdge = 1.5;
    } else if (font == "bombCount") {
        t.fill = palette::red;
        t.outline = palette::redDark;
        t.outlineWidth = 0.8;
        f.inset = 0.5;
    } else {  // topCount, scoreCount
        t.fill = palette::white;
        t.outline = palette::tealDark;
        t.outlineWidth = 2.0;
        f.inset = 0.5;
    }
    return f;
}

std::string textOf(const std::string& sign) {
    static const std::map<std::string, std::string> names = {
        {"slash", "/"},    {"dot", "."},       {"comma", ","},   {"colon", ":"},
        {"hyphen", "-"},   {"tilde", "~"},     {"percent", "%"}, {"exclamation", "!"},
        {"dollar", "$"},   {"ampersand", "&"}, {"at", "@"},      {"infinity", "\xE2\x88\x9E"},
        {"question", "?"}, {"full", "FULL"}};
    auto it = names.find(sign);
    return it == names.end() ? sign : it->second;
}

void glyph(cairo_t* cr, const Spec& s, const std::string& font, const std::string& sign) {
    FontStyle f = styleFor(font);
    const TextStyle& t = f.text;
    // Size the font so the digits' ink (with outline and shadow) fills the height.
    cairo_text_extents_t zero = inkExtents(cr, "0");
    double avail = s.height - 2 * f.inset - t.outlineWidth - t.shadowDy;
    double size = avail / zero.height;
    std::string text = textOf(sign);
    if (sign == "full") size *= 0.78;  // the word sits a little smaller than the digits
    cairo_text_extents_t e = inkExtents(cr, text);
    // Common baseline: the digits' ink is centred in the box (above the shadow).
    double baseline = f.inset + t.outlineWidth / 2 + zero.height * size;
    if (sign == "full") baseline -= (zero.height - e.height) * size / 2;
    // The letters are narrowed when they and their outline are wider than the room between the edges; the
    // outline is stroked after the narrowing, so it keeps its width.
    const double edge = sign == "1" ? f.oneEdge : f.edge;
    double room = s.width - 2 * edge - t.outlineWidth;
    double sx = e.width * size > room ? room / (e.width * size) : 1.0;
    cairo_save(cr);
    cairo_translate(cr, s.width / 2, 0);
    cairo_scale(cr, sx, 1);
    selectFont(cr, size);
    cairo_move_to(cr, -(e.x_bearing + e.width / 2) * size, baseline);
    cairo_text_path(cr, text.c_str());
    cairo_restore(cr);  // the path stays; what follows draws it in the picture's own points
    // The shadow is drawn first, as a copy of the outlined letters moved down.
    if (t.shadow.a > 0) {
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_translate(cr, 0, t.shadowDy);
        cairo_append_path(cr, path);
        setColor(cr, t.shadow);
        cairo_set_line_width(cr, t.outlineWidth);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
    }
    if (t.outlineWidth > 0) {
        setColor(cr, t.outline);
        cairo_set_line_width(cr, t.outlineWidth);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, t.fill);
    cairo_fill(cr);
}

}  // namespace

void drawGlyph(cairo_t* cr, const Spec& s) {
    size_t colon = s.arg.find(':');
    std::string font = colon == std::string::npos ? s.arg : s.arg.substr(0, colon);
    std::string sign = colon == std::string::npos ? std::string() : s.arg.substr(colon + 1);
    glyph(cr, s, font, sign);
}

void drawBombCount(cairo_t* cr, const Spec& s) {
    glyph(cr, s, "bombCount", std::to_string(s.index));
}

}  // namespace art
