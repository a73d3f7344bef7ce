/*
 * Turns a manifest picture into pixels by looking up its art name in a table of drawing routines.
 * render prepares a scaled cairo context, hands it to the routine found and returns the finished
 * surface. A new routine becomes available to both isKnownArt and render once it is entered in the
 * table.
 */
#include "content/art/Art.h"

#include <functional>
#include <map>

#include "content/art/ArtParts.h"

namespace art {

namespace {

using Routine = std::function<void(cairo_t*, const Spec&)>;

const std::map<std::string, Routine>& routines() {
    // Built on the first call and shared afterwards.
    static const std::map<std::string, Routine> table = {
        {"button", [](cairo_t* cr, const Spec& s) { drawButton(cr, s, false); }},
        {"buttonOver", [](cairo_t* cr, const Spec& s) { drawButton(cr, s, true); }},
        {"actor", drawActor},
        {"actorKilled", drawActorKilled},
        {"spikeFrame", drawSpikeFrame},
        {"bloodBurst", drawBloodBurst},
        {"bloodWater", drawBloodWater},
        {"bloodSoul", drawBloodSoul},
        {"finishCheck", drawFinishCheckFrame},
        {"twinkle", drawTwinkle},
        {"guideTimer", drawGuideTimer},
        {"glyph", drawGlyph},
        {"bombCount", drawBombCount},
        {"heart", drawHeart},
        {"label", drawLabel},
        {"panelText", drawPanelText},
        {"logo", drawLogo},
        {"spinner", drawSpinner},
        {"panel", drawPanel},
        {"popupContent", drawPopupContent},
        {"lifeState", drawLifeState},
        {"title", drawTitle},
        {"softShadow", drawSoftShadow},
        {"bubble", drawBubble},
        {"bubblePreview", drawBubblePreview},
        {"hand", drawHand},
    };
    return table;
}

}  // namespace

bool isKnownArt(const std::string& art) {
    return routines().count(art) != 0;
}

cairo_surface_t* render(const content::ImageSpec& pic, int scale, std::string* error) {
    auto it = routines().find(pic.art);
    // Checked before anything is allocated, so this path leaves nothing to free; error must not be
    // null here.
    if (it == routines().end()) {
        *error = "unknown art routine \"" + pic.art + "\" for " + pic.name;
        return nullptr;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pic.width * scale, pic.height * scale);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    it->second(cr, pic);
    // Releases only the context; the surface keeps the reference that passes to the caller.
    cairo_destroy(cr);
    // Completes pending drawing so the pixels can be read directly.
    cairo_surface_flush(surface);
    return surface;
}

}  // namespace art
