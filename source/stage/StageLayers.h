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

// The fan of nine green lasers above the DJ.
void drawLasers (juce::Graphics& g, const StageFrame& frame);

// The clap's white flash over the whole room (left out by the calm lights), and
// the darkened corners over everything.
void drawClapAndVignette (StageCanvas& canvas, const StageFrame& frame, const SpreadMask& vignette);

// The x coordinate of lamp i's centre (i = 0..5).
inline float lampCentreX (int i, float W) noexcept { return (0.16f * (float) i + 0.1f) * W; }
} // namespace stageLayers
} // namespace pelmora
