#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pelmora
{
// Where a picture is drawn: a graphics context on an RGB image, clipped to the
// part of it being redrawn, the image's pixels for what is blended straight
// into them, and that part.
struct Canvas
{
    juce::Graphics& g;
    juce::Image::BitmapData& pixels;
    const juce::RectangleList<int>& region;
};
} // namespace pelmora
