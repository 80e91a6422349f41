#pragma once

#include "PixelBlend.h"
#include "StageFrame.h"
#include "TintedMask.h"

namespace pelmora
{
// The room behind the crowd and its lights, drawn in this order by the stage's paint.
namespace stageLayers
{
// The wall and floor picture, the LED wall, the light spill, the truss and its six lamps.
void drawBackdrop (StageCanvas& canvas, const StageFrame& frame, const juce::Image& backdropImage, TintedMask& glowMask);

// One band of drifting haze (layer 0 high and drifting right, layer 1 low and drifting left).
void drawHaze (StageCanvas& canvas, const StageFrame& frame, TintedMask& hazeLayer, int layer, float alpha);

// The six lamp beams, each a soft cone with a brighter core and a glow at the lamp.
void drawBeams (juce::Graphics& g, const StageFrame& frame);

// The fan of nine green lasers above the DJ, while the hats play in the full lights.
void drawLasers (juce::Graphics& g, const StageFrame& frame);
bool lasersShown (const StageFrame& frame);

// How bright the beams are: the lamps' glows stay put and change with this alone.
float beamIntensity (const StageFrame& frame);

// Everything the beams' cones (or the lasers) can touch in the frame, in bands
// down the view, and the glows at the lamps.
juce::RectangleList<int> beamsFootprint (const StageFrame& frame);
juce::RectangleList<int> lasersFootprint (const StageFrame& frame);
juce::RectangleList<int> lampGlowsFootprint (const StageFrame& frame);

// The clap's white flash over the whole room (left out by the calm lights), and
// the darkened corners over everything.
void drawClapAndVignette (StageCanvas& canvas, const StageFrame& frame, const SpreadMask& vignette);

// The colour the light spill is drawn in.
juce::Colour glowColour (const StageFrame& frame);

// The LED wall with its frame.
juce::Rectangle<int> ledWallBounds (const StageFrame& frame);

// Where a haze layer of the given width is drawn (its first tile's left edge and
// its top) and in what colour, for the haze's alpha.
struct HazePlacement
{
    juce::Colour colour;
    int x = 0, y = 0;
};
HazePlacement hazePlacement (const StageFrame& frame, int layer, int layerWidth, float alpha);

// The clap's flash; transparent when there is none.
juce::Colour clapFlash (const StageFrame& frame);

// The x coordinate of lamp i's centre (i = 0..5).
inline float lampCentreX (int i, float W) noexcept { return (0.16f * (float) i + 0.1f) * W; }
} // namespace stageLayers
} // namespace pelmora
