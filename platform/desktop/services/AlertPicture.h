#pragma once
// The picture of an alert drawn in the game's window: a light panel with the title in bold, the message
// broken into lines that fit, and the buttons in a row at the bottom, the positive one coloured. Text is
// set by cairo in DejaVu Sans (found through fontconfig), so any UTF-8 text shows as the font has it.
//
// Sizes are in points, the unit the window's design is laid out in; the pixels are painted at the view's
// pixels per point so the text is sharp at any window size.
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Image.h"
#include "platform/desktop/services/Alert.h"

namespace desktop {

class AlertPicture {
public:
    /// A button of the picture and where it stands, in points from the picture's bottom-left corner.
    struct Button {
        AlertButton button;
        eng::Rect rect;
    };

    /// Lays `alert` out for a room of `room` points (the panel takes at most its width less a margin,
    /// and message lines that do not fit its height are cut, the last one ending in "...") and paints it
    /// at `pixelsPerPoint` (at least 1).
    static AlertPicture paint(const Alert& alert, eng::Size room, float pixelsPerPoint);
    /// Lets go of the fonts cairo and fontconfig keep loaded after a paint (the next paint loads them
    /// again). Only when no alert is being painted.
    static void releaseFonts();

    /// The panel's size in points.
    eng::Size getSize() const { return size_; }
    /// The painted pixels, premultiplied, ready for a texture at the pixels per point it was painted at.
    const eng::Image& getImage() const { return image_; }
    float getPixelsPerPoint() const { return pixelsPerPoint_; }
    const std::vector<Button>& getButtons() const { return buttons_; }
    /// The message as it was broken into lines.
    const std::vector<std::string>& getMessageLines() const { return lines_; }

private:
    eng::Size size_;
    eng::Image image_;
    float pixelsPerPoint_ = 1;
    std::vector<Button> buttons_;
    std::vector<std::string> lines_;
};

}  // namespace desktop
