#pragma once

#include "PixelBlend.h"
#include "StageFrame.h"
#include "TintedMask.h"

namespace pelmora
{
// The room's light and air, drawn by the stage's paint in this order: the light
// spill over the wall and the floor, the truss with its lamps over that, the
// haze in two bands, and over everything the clap's flash and the darkened corners.
namespace stageLayers
{
// The colour the light spill is drawn in.
juce::Colour glowColour (const StageFrame& frame);

// Where a haze layer of the given width is drawn (its first tile's left edge and
// its top) and in what colour.
struct HazePlacement
{
    juce::Colour colour;
    int x = 0, y = 0;

    bool operator== (const HazePlacement& other) const noexcept { return colour == other.colour && x == other.x && y == other.y; }
    bool operator!= (const HazePlacement& other) const noexcept { return ! operator== (other); }
};

// Layer 0 drifts high and to the right, layer 1 low and to the left.
HazePlacement hazePlacement (const StageFrame& frame, int layer, int layerWidth);

// The clap's flash; transparent when there is none.
juce::Colour clapFlash (const StageFrame& frame);

// The light spill: the glow mask in its colour.
void drawGlow (StageCanvas& canvas, TintedMask& glowMask, juce::Colour colour);

// The truss across the top of the room with its six lamps; it never moves, but
// lies over the spill, whose colour changes: drawn once per size into a picture
// (stagePictures::makeTruss) that is laid over the spill every frame.
void drawTruss (juce::Graphics& g, float W, float H);
juce::Rectangle<int> trussBounds (float W, float H);

// One haze layer, tiled across the view.
void drawHaze (StageCanvas& canvas, TintedMask& hazeLayer, const HazePlacement& placement);

// The flash over the whole room, and the vignette's black over that.
void drawClapAndVignette (StageCanvas& canvas, juce::Colour flash, const SpreadMask& vignette);
} // namespace stageLayers
} // namespace pelmora
