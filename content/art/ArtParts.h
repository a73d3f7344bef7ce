// The drawing routines of the art generator, one per "art" name of the manifest. Each draws one
// picture of pic.width x pic.height points into a context already scaled to the content scale.
#pragma once

#include <cairo.h>

#include "content/common/Manifest.h"

namespace art {

using Spec = content::ImageSpec;

// Buttons (ArtButtons.cpp): "button" and "buttonOver" (pressed look) with the icon in pic.arg.
void drawButton(cairo_t* cr, const Spec& s, bool pressed);

// Actors (ArtActors.cpp): skins by kind in pic.arg, killed looks and spike frames.
void drawActor(cairo_t* cr, const Spec& s);
void drawActorKilled(cairo_t* cr, const Spec& s);
void drawSpikeFrame(cairo_t* cr, const Spec& s);
// Pieces of the actors reused by other pictures (previews, popup pages), drawn in a 33-point cell at (x, y).
void drawBlockFace(cairo_t* cr, double x, double y, const std::string& kind);
void drawSpikeStrip(cairo_t* cr, double x, double y, double extension);
void drawLarvaSide(cairo_t* cr, double x, double y, double length, double scale);
// The check mark of the finish block, drawn up to the fraction of its stroke length.
void drawFinishCheck(cairo_t* cr, double x, double y, double fraction);

// Effect frames (ArtEffects.cpp).
void drawBloodBurst(cairo_t* cr, const Spec& s);
void drawBloodWater(cairo_t* cr, const Spec& s);
void drawBloodSoul(cairo_t* cr, const Spec& s);
void drawFinishCheckFrame(cairo_t* cr, const Spec& s);
void drawTwinkle(cairo_t* cr, const Spec& s);
void drawGuideTimer(cairo_t* cr, const Spec& s);

// Image-font glyphs (ArtGlyphs.cpp): "glyph" with "font:sign", and the bomb count frames.
void drawGlyph(cairo_t* cr, const Spec& s);
void drawBombCount(cairo_t* cr, const Spec& s);

// Screens (ArtScreens.cpp): HUD pieces, panels, popup pages, titles, bubbles, guide hand.
void drawHeart(cairo_t* cr, const Spec& s);
void drawLabel(cairo_t* cr, const Spec& s);
void drawPanelText(cairo_t* cr, const Spec& s);
void drawLogo(cairo_t* cr, const Spec& s);
void drawSpinner(cairo_t* cr, const Spec& s);
void drawPanel(cairo_t* cr, const Spec& s);
void drawPopupContent(cairo_t* cr, const Spec& s);
void drawLifeState(cairo_t* cr, const Spec& s);
void drawTitle(cairo_t* cr, const Spec& s);
void drawSoftShadow(cairo_t* cr, const Spec& s);
void drawBubble(cairo_t* cr, const Spec& s);
void drawBubblePreview(cairo_t* cr, const Spec& s);
void drawHand(cairo_t* cr, const Spec& s);

}  // namespace art
