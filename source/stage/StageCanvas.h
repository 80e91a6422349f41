#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pelmora
{
// Where a frame of the stage is drawn: a graphics context on the frame picture,
// clipped to the part of it being redrawn, the picture's pixels for the layers
// the stage blends itself, and that part.
struct StageCanvas
{
    juce::Graphics& g;
    juce::Image::BitmapData& pixels;
    const juce::RectangleList<int>& region;
};
} // namespace pelmora
