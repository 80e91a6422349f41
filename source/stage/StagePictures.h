#pragma once

#include "LayerPicture.h"

#include <juce_graphics/juce_graphics.h>

namespace pelmora
{
// The parts of the stage that do not change from frame to frame, drawn once
// per size so that painting only has to blit them.
namespace stagePictures
{
// The share of the height above the floor line.
inline constexpr float floorLine = 0.585f;

// Wall and floor gradients, RGB.
juce::Image makeBackdrop (int width, int height);

// Single-channel shape of the light that spills on the wall and the floor.
juce::Image makeGlowMask (int width, int height);

// The truss with its lamps, which lies over the spill.
LayerPicture makeTruss (int width, int height);

// Darkened corners, ARGB.
juce::Image makeVignette (int width, int height);

// A haze texture stretched for a view of the given size, single-channel.
// heightShare is the haze band's share of the view height.
juce::Image makeHazeLayer (const juce::Image& texture, int width, int height, float heightShare);
} // namespace stagePictures
} // namespace pelmora
