/*
 * Lays an alert out as a light panel and paints it into an RGBA image with cairo. Text is first
 * broken into lines on a tiny measuring canvas, the panel's height follows from the lines that
 * fit, and only then is a canvas of the final size made and drawn from top to bottom. The buttons'
 * rectangles are recorded as they are drawn, so both come from the same numbers. A flag shared by
 * painting and releasing the fonts tells whether there is anything to release.
 */
#include "platform/desktop/services/AlertPicture.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace desktop {
namespace {

constexpr const char* FONT = "DejaVu Sans";
constexpr float ROOM_MARGIN = 16;  // between the panel and the window's edges
constexpr float MAX_WIDTH = 380;   // a wide window still gets a readable line length
constexpr float MIN_WIDTH = 120;
constexpr float PADDING = 16;
constexpr float TITLE_SIZE = 15;
constexpr float TITLE_LINE = 20;
constexpr float MESSAGE_SIZE = 12;
constexpr float MESSAGE_LINE = 16;
constexpr float TITLE_GAP = 8;    // between the title and the message
constexpr float BUTTON_GAP = 16;  // between the text and the buttons
constexpr float BUTTON_SIZE = 12;
constexpr float BUTTON_HEIGHT = 30;
constexpr float BUTTON_SPACING = 8;
constexpr float BUTTON_MIN_WIDTH = 72;
constexpr float BUTTON_TEXT_MARGIN = 12;
constexpr const char* ELLIPSIS = "...";

// Set at the start of a paint and cleared by releaseFonts(), so releasing twice, or before a
// paint, does nothing.
bool fontsLoaded = false;

struct Rgb {
    double r, g, b;
};
constexpr Rgb PANEL = {0.98, 0.98, 0.98};
constexpr Rgb TITLE = {0.12, 0.12, 0.12};
constexpr Rgb MESSAGE = {0.27, 0.27, 0.27};
constexpr Rgb POSITIVE = {0.16, 0.55, 0.52};
constexpr Rgb BUTTON = {0.87, 0.87, 0.87};
constexpr Rgb BUTTON_TEXT = {0.12, 0.12, 0.12};

// A cairo context on its own surface, set up for points at `pixelsPerPoint`.
class Canvas {
public:
    Canvas(int width, int height, double pixelsPerPoint)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          cr_(cairo_create(surface_)) {
        cairo_scale(cr_, pixelsPerPoint, pixelsPerPoint);
    }
    ~Canvas() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // The font stays selected until the next call, and both width() and writeLines() use whichever
    // is current, so it must be set before measuring or drawing.
    void font(double size, bool bold) {
        cairo_select_font_face(cr_, FONT, CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, size);
    }
    double width(const std::string& text) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, text.c_str(), &extents);
        return extents.x_advance;
    }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The length of the first UTF-8 character of `text` from `at`.
size_t characterLength(const std::string& text, size_t at) {
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end - at;
}

// Breaks `text` into lines no wider than `width`: at its own line breaks, between words, and inside a
// word that alone is too wide (a link, say), between its characters.
std::vector<std::string> breakLines(Canvas& canvas, const std::string& text, double width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        size_t at = 0;
        while (at < paragraph.size()) {
            size_t wordEnd = paragraph.find(' ', at);
            if (wordEnd == std::string::npos) wordEnd = paragraph.size();
            const std::string word = paragraph.substr(at, wordEnd - at);
            const std::string joined = line.empty() ? word : line + " " + word;
            if (canvas.width(joined) <= width) {
                line = joined;
            } else {
                if (!line.empty()) lines.push_back(line);
                line.clear();
                // A word that fits on a line of its own comes out whole here; only a wider one is
                // split. A line's first character is taken even when it alone is too wide, so no
                // empty lines are made.
                for (size_t c = 0; c < word.size(); c += characterLength(word, c)) {
                    const std::string longer = line + word.substr(c, characterLength(word, c));
                    if (!line.empty() && canvas.width(longer) > width) {
                        lines.push_back(line);
                        line = word.substr(c, characterLength(word, c));
                    } else {
                        line = longer;
                    }
                }
            }
            at = wordEnd + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Builds the path clockwise from the top right corner; cairo joins the arcs with straight edges by
// itself. Without the new sub-path the first arc would be joined to whatever point was current
// before.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void color(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Writes `lines` from `top` down, `step` apart, starting at `x`; returns the y below the last one.
double writeLines(Canvas& canvas, const std::vector<std::string>& lines, double x, double top, double step) {
    cairo_font_extents_t font;
    cairo_font_extents(canvas.cr(), &font);
    // The baseline is placed so the font's height is centred in the step: with an ascent of 11, a
    // descent of 3 and a step of 16 it lies 11 + 1 = 12 below the line's top.
    const double ascent = font.ascent + (step - font.ascent - font.descent) / 2;
    for (const std::string& line : lines) {
        cairo_move_to(canvas.cr(), x, top + ascent);
        cairo_show_text(canvas.cr(), line.c_str());
        top += step;
    }
    return top;
}

// Cairo's pixels (premultiplied, one native 32-bit word each: alpha, red, green, blue) as RGBA rows.
eng::Image imageOf(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    eng::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // A word of 0x80402010 gives red 0x40, green 0x20, blue 0x10 and alpha 0x80, whatever
            // the machine's byte order.
            const uint32_t p = row[x];
            image.setPixel(x, y,
                           eng::Color4B(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                        static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)));
        }
    }
    image.setPremultipliedAlpha(true);
    return image;
}

}  // namespace

void AlertPicture::releaseFonts() {
    if (!fontsLoaded) return;
    fontsLoaded = false;
    // Cairo's cached fonts hold fontconfig objects, so they go before fontconfig itself is shut
    // down.
    cairo_debug_reset_static_data();
    FcFini();
}

AlertPicture AlertPicture::paint(const Alert& alert, eng::Size room, float pixelsPerPoint) {
    fontsLoaded = true;
    AlertPicture picture;
    picture.pixelsPerPoint_ = std::max(pixelsPerPoint, 1.0f);
    const double ppp = picture.pixelsPerPoint_;
    // The minimum is applied last and wins: a room 300 wide gives 268, one of 1000 gives 380, and
    // one of 100 gives 120 although that is wider than the room.
    const float width = std::max(std::min(room.width - 2 * ROOM_MARGIN, MAX_WIDTH), MIN_WIDTH);
    const double textWidth = width - 2 * PADDING;

    // Only measures, so one pixel is enough; it has the scale of the final canvas so that the
    // widths agree with the drawn text.
    Canvas measure(1, 1, ppp);
    measure.font(TITLE_SIZE, true);
    const std::vector<std::string> title =
        alert.title.empty() ? std::vector<std::string>() : breakLines(measure, alert.title, textWidth);
    measure.font(MESSAGE_SIZE, false);
    std::vector<std::string> lines =
        alert.message.empty() ? std::vector<std::string>() : breakLines(measure, alert.message, textWidth);

    // The message gives way when the room is short; the title and the buttons always show.
    const float fixed = 2 * PADDING + title.size() * TITLE_LINE + BUTTON_GAP + BUTTON_HEIGHT +
                        (title.empty() || lines.empty() ? 0 : TITLE_GAP);
    // With a one-line title and a message, fixed is 32 + 20 + 16 + 30 + 8 = 106. A room 200 high
    // leaves 200 - 32 - 106 = 62, which holds 3 lines of 16, and the panel becomes 106 + 48 = 154
    // high.
    const float roomForLines = room.height - 2 * ROOM_MARGIN - fixed;
    // At least one line is kept; the test also keeps a negative room from being converted to an
    // unsigned count.
    const size_t fits = roomForLines > MESSAGE_LINE ? static_cast<size_t>(roomForLines / MESSAGE_LINE) : 1;
    if (lines.size() > fits) {
        lines.resize(fits);
        lines.back() += ELLIPSIS;
    }
    const float textHeight = lines.size() * MESSAGE_LINE;
    const float height = fixed + textHeight;
    picture.size_ = eng::Size(width, height);
    picture.lines_ = lines;

    // Rounded up so a fraction of a pixel at the right or bottom edge is not cut: 154 points at
    // 1.25 are 192.5 pixels and give 193.
    Canvas canvas(static_cast<int>(std::ceil(width * ppp)), static_cast<int>(std::ceil(height * ppp)), ppp);
    cairo_t* cr = canvas.cr();
    // Inset by half a point, so the border, 1 wide and centred on the path, lies wholly inside the
    // image.
    roundedRect(cr, 0.5, 0.5, width - 1, height - 1, 10);
    color(cr, PANEL);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    double y = PADDING;
    canvas.font(TITLE_SIZE, true);
    color(cr, TITLE);
    y = writeLines(canvas, title, PADDING, y, TITLE_LINE);
    if (!title.empty() && !lines.empty()) y += TITLE_GAP;
    canvas.font(MESSAGE_SIZE, false);
    color(cr, MESSAGE);
    writeLines(canvas, lines, PADDING, y, MESSAGE_LINE);

    // The buttons share the row, centred; each as wide as its label needs, at least BUTTON_MIN_WIDTH,
    // or all alike when that is too wide together.
    const std::vector<AlertButton> buttons = alertButtons(alert);
    canvas.font(BUTTON_SIZE, true);
    std::vector<double> widths;
    double total = 0;
    for (const AlertButton& button : buttons) {
        widths.push_back(
            std::max<double>(canvas.width(button.label) + 2 * BUTTON_TEXT_MARGIN, BUTTON_MIN_WIDTH));
        total += widths.back();
    }
    if (!buttons.empty()) total += BUTTON_SPACING * (buttons.size() - 1);
    if (total > textWidth) {
        const double each = (textWidth - BUTTON_SPACING * (buttons.size() - 1)) / buttons.size();
        std::fill(widths.begin(), widths.end(), each);
        total = textWidth;
    }
    const double top = height - PADDING - BUTTON_HEIGHT;
    double x = (width - total) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const bool positive = buttons[i].answer == AlertAnswer::Positive;
        roundedRect(cr, x, top, widths[i], BUTTON_HEIGHT, 6);
        color(cr, positive ? POSITIVE : BUTTON);
        cairo_fill(cr);
        cairo_save(cr);
        // The clip cuts a label that is wider than its evenly shared button; the restore after it
        // frees the next button from the clip.
        cairo_rectangle(cr, x, top, widths[i], BUTTON_HEIGHT);
        cairo_clip(cr);
        positive ? cairo_set_source_rgb(cr, 1, 1, 1) : color(cr, BUTTON_TEXT);
        const double labelX = x + std::max(0.0, (widths[i] - canvas.width(buttons[i].label)) / 2);
        writeLines(canvas, {buttons[i].label}, labelX, top, BUTTON_HEIGHT);
        cairo_restore(cr);
        // In the engine's points y grows upwards from the picture's bottom edge.
        picture.buttons_.push_back(
            {buttons[i], eng::Rect(static_cast<float>(x), static_cast<float>(height - top - BUTTON_HEIGHT),
                                   static_cast<float>(widths[i]), BUTTON_HEIGHT)});
        x += widths[i] + BUTTON_SPACING;
    }
    picture.image_ = imageOf(canvas.surface());
    return picture;
}

}  // namespace desktop
