#pragma once

#include "stage/model/StageFrame.h"
#include "stage/raster/Canvas.h"
#include "stage/raster/LayerPicture.h"
#include "stage/raster/PixelBlend.h"
#include "stage/raster/TintedMask.h"

#include <juce_graphics/juce_graphics.h>

namespace pelmora
{
// The room around everything else: its wall and floor, the light that spills
// over them, the truss with its six lamps along the top, and over the whole
// picture the clap's flash and the darkened corners. What never changes is
// drawn once per size into pictures; a frame lays them over one another, the
// spill and the flash in the colours of the frame.
namespace room
{
// The share of the height above the floor line.
inline constexpr float floorLine = 0.585f;

// The wall and the floor, RGB.
juce::Image makeBackdrop (int width, int height);

// The light spill: a single-channel mask drawn in the glow colour.
juce::Image makeGlowMask (int width, int height);
juce::Colour glowColour (const StageFrame& frame);
void drawGlow (Canvas& canvas, TintedMask& glowMask, juce::Colour colour);

// The truss with its lamps. It never moves, but lies over the spill, whose
// colour changes: drawn once per size into a picture laid over the spill.
// scale is the picture's pixels to a pixel of the view (StageFrame::scale).
void drawTruss (juce::Graphics& g, float width, float height, float scale);
juce::Rectangle<int> trussBounds (float width, float height, float scale);
LayerPicture makeTruss (int width, int height, float scale);

// The darkened corners, ARGB.
juce::Image makeVignette (int width, int height);

// The clap's flash; transparent when there is none.
juce::Colour clapFlash (const StageFrame& frame);

// The flash over the whole room, and the vignette's black over that.
void drawClapAndVignette (Canvas& canvas, juce::Colour flash, const SpreadMask& vignette);
} // namespace room
} // namespace pelmora
