#pragma once

#include "PixelBlend.h"
#include "Canvas.h"

namespace pelmora
{
// A single-channel picture drawn as a mask in a colour: the pixels that
// drawing an ARGB copy of it, tinted in the colour, at full opacity would give.
class TintedMask
{
public:
    TintedMask() = default;
    explicit TintedMask (const juce::Image& singleChannelMask);

    bool isValid() const noexcept { return mask.isValid(); }
    int getWidth() const noexcept { return mask.getWidth(); }
    juce::Rectangle<int> getBounds() const noexcept { return mask.getBounds(); }

    // Lays the mask, tinted, over the canvas's region with its top left at (x, y).
    void draw (Canvas& canvas, juce::Colour colour, int x, int y);

private:
    SpreadMask mask;
    pixelBlend::ColourRow colourRow;
};
} // namespace pelmora
