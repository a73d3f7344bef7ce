#include "content/art/FontSheet.h"

#include <algorithm>
#include <map>
#include <vector>

#include "content/art/Canvas.h"

namespace art {

namespace {

// One font as a screen lays it out: glyphs side by side, `spacing` points between their boxes (negative:
// over each other), some texts with a spacing of their own, drawn at `scale`.
struct FontLayout {
    const char* title;
    const char* prefix;
    std::vector<std::string> texts;
    double spacing = 0;
    std::map<std::string, double> ownSpacing;
    double scale = 1;
    double between = 12;  // points between two texts on the sheet
};

std::vector<std::string> numbers(int from, int to) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back(std::to_string(n));
    return out;
}

std::vector<std::string> withQuestion(std::vector<std::string> texts) {
    texts.push_back("?");
    return texts;
}

// "%s : %s" of minutes and seconds, and "f" for full lives.
const std::vector<std::string> kTimes = {"f",       "00 : 00", "00 : 09", "00 : 59", "01 : 00",
                                         "01 : 11", "01 : 59", "10 : 01", "59 : 59"};
const std::vector<std::string> kScores = {"0",    "1",     "7",     "11",    "111",  "1010",
                                          "9999", "10993", "11111", "60485", "75000"};
const std::vector<std::string> kSelected = {"1",  "9",  "10", "11", "12", "13", "70",
                                            "71", "72", "73", "74", "75", "?"};

std::vector<FontLayout> layouts() {
    // The level strip: the selected number at scale 1, its neighbours at 0.35 with 7 points between them.
    const std::map<std::string, double> strip = {{"11", 20}, {"111", 10}};
    return {
        {"level_enableCount_ idle (scale 0.35, gap -6, \"11\" +20; 7 points between numbers)",
         "level_enableCount_", withQuestion(numbers(1, 75)), -6, strip, 0.35, 7},
        {"level_disableCount_ idle (scale 0.35, gap -6, \"11\" +20; 7 points between numbers)",
         "level_disableCount_", withQuestion(numbers(1, 75)), -6, strip, 0.35, 7},
        {"level_enableCount_ selected (scale 1)", "level_enableCount_", kSelected, -6, strip, 1, 26},
        {"level_disableCount_ selected (scale 1)", "level_disableCount_", kSelected, -6, strip, 1, 26},
        {"common_heartCount_ (gap 0)", "common_heartCount_", numbers(0, 5), 0, {}, 1, 12},
        {"common_topCount_ (spacing 0.5)", "common_topCount_", kTimes, 0.5, {}, 1, 12},
        {"popup_timeCountA_ (spacing 1.5)", "popup_timeCountA_", kTimes, 1.5, {}, 1, 12},
        {"common_itemCount_ (spacing 1)",
         "common_itemCount_",
         {"0", "1", "3", "9", "10", "11", "19", "99", "100"},
         1,
         {},
         1,
         12},
        {"common_scoreCount_ (spacing 0.5)", "common_scoreCount_", kScores, 0.5, {}, 1, 12},
        {"common_shareLevelCount_ (spacing 1)",
         "common_shareLevelCount_",
         {"1", "9", "10", "11", "12", "13", "70", "71", "72", "73", "74", "75"},
         1,
         {},
         1,
         12},
        {"gameEffect_bombCount_ (font scale 0.9, spacing 1)",
         "gameEffect_bombCount_",
         {"0", "1", "4", "5", "9", "10", "11", "12", "19", "99"},
         1,
         {},
         0.9,
         12},
    };
}

std::string signName(char c) {
    switch (c) {
        case ':':
            return "colon";
        case '?':
            return "question";
        case 'f':
            return "full";
        default:
            return std::string(1, c);
    }
}

struct Placed {
    cairo_surface_t* glyph;  // null: a space
    double x;                // points from the text's left
};

// A text's glyphs laid out as the font lays them (a space is the 2-point blank the font makes); false with
// `missing` set when a glyph is not there.
bool layOut(const FontLayout& f, const std::string& text, const GlyphLookup& glyphs, int scale,
            std::vector<Placed>* out, double* width, std::string* missing) {
    auto own = f.ownSpacing.find(text);
    const double spacing = own == f.ownSpacing.end() ? f.spacing : own->second;
    double x = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        if (k > 0) x += spacing;
        if (text[k] == ' ') {
            out->push_back({nullptr, x});
            x += 2;
            continue;
        }
        const std::string name = f.prefix + signName(text[k]) + ".png";
        cairo_surface_t* g = glyphs(name);
        if (!g) {
            *missing = name;
            return false;
        }
        out->push_back({g, x});
        x += cairo_image_surface_get_width(g) / static_cast<double>(scale);
    }
    *width = x;
    return true;
}

}  // namespace

bool writeFontSheet(const std::string& path, const GlyphLookup& glyphs, int scale, std::string* error) {
    const double pad = 8, titleSize = 9, sheetW = 1000;
    struct Row {
        const FontLayout* font;
        std::vector<std::pair<double, std::vector<Placed>>> texts;  // left, glyphs
        double y = 0, height = 0;
    };
    const std::vector<FontLayout> fonts = layouts();
    std::vector<Row> rows;
    double y = pad;
    for (const FontLayout& f : fonts) {
        rows.push_back({&f, {}, y + titleSize + 4, 0});
        Row* row = &rows.back();
        double x = pad;
        for (const std::string& text : f.texts) {
            std::vector<Placed> placed;
            double width = 0;
            std::string missing;
            if (!layOut(f, text, glyphs, scale, &placed, &width, &missing)) {
                *error = "no glyph " + missing + " for the font sheet";
                return false;
            }
            double glyphH = 0;
            for (const Placed& p : placed)
                if (p.glyph)
                    glyphH = std::max(glyphH,
                                      cairo_image_surface_get_height(p.glyph) / static_cast<double>(scale));
            if (x + width * f.scale > sheetW - pad && x > pad) {
                // The rest of the texts go on a line of their own below.
                rows.push_back({&f, {}, row->y + row->height + 6, 0});
                row = &rows.back();
                x = pad;
            }
            row->texts.emplace_back(x, std::move(placed));
            row->height = std::max(row->height, glyphH * f.scale);
            x += width * f.scale + f.between;
        }
        y = row->y + row->height + pad;
    }
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(sheetW * scale),
                                                        static_cast<int>(y * scale));
    cairo_t* cr = cairo_create(sheet);
    cairo_scale(cr, scale, scale);
    setColor(cr, palette::background);
    cairo_paint(cr);
    const FontLayout* titled = nullptr;
    for (const Row& row : rows) {
        if (row.font != titled) {
            selectFont(cr, titleSize);
            setColor(cr, palette::tealDeep);
            cairo_move_to(cr, pad, row.y - 4);
            cairo_show_text(cr, row.font->title);
            titled = row.font;
        }
        for (const auto& [left, placed] : row.texts) {
            for (const Placed& p : placed) {
                if (!p.glyph) continue;
                // Glyphs are drawn at the font's scale, top-aligned on the row, left to right as the font
                // adds them, so a later glyph lies over the one before where they overlap.
                cairo_save(cr);
                cairo_translate(cr, left + p.x * row.font->scale, row.y);
                cairo_scale(cr, row.font->scale / scale, row.font->scale / scale);
                cairo_set_source_surface(cr, p.glyph, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
        }
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) *error = "cannot write " + path;
    return ok;
}

}  // namespace art
