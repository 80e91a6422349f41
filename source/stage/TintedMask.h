#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pelmora
{
// A single-channel picture that is drawn as a mask in a colour, the way
// Graphics::drawImageAt (mask, x, y, true) draws it. The framework's software
// renderer turns such a mask into a clip region on every draw, which is slow
// for large pictures; this keeps a copy already tinted in the colour last
// asked for and blits that, with the colour's alpha as the opacity.
class TintedMask
{
public:
    TintedMask() = default;
    explicit TintedMask (juce::Image singleChannelMask);

    bool isValid() const noexcept { return mask.isValid(); }
    int getWidth() const noexcept { return mask.getWidth(); }
    const juce::Image& getMask() const noexcept { return mask; }

    void draw (juce::Graphics& g, juce::Colour colour, int x, int y);

private:
    const juce::Image& tintedIn (juce::Colour opaqueColour);

    juce::Image mask;
    juce::Image tinted;
    juce::Colour tint;
};
} // namespace pelmora
