#include "LedMeter.h"

#include "theme/Drawing.h"
#include "theme/Palette.h"

#include <cmath>

namespace pelmora::ui
{
namespace
{
juce::Colour segmentColour (int segment)
{
    if (segment < 10)
        return theme::green;
    return segment < 13 ? theme::amber : theme::red;
}
} // namespace

void LedMeter::setLevel (float peak)
{
    level = peak;

    // NaN, zero and negative peaks fail the test and read as -60 dB.
    const float decibels = peak > 0.0f ? juce::jmax (20.0f * std::log10 (peak), -60.0f) : -60.0f;
    const float position = juce::jlimit (0.0f, 1.0f, (decibels + 48.0f) / 51.0f);

    if (std::abs (position - displayLevel) <= 0.004f)
        return;

    const int litBefore = litCount();
    displayLevel = position;
    const int litAfter = litCount();

    // the segments between the old and the new top of the lit column
    for (int i = std::min (litBefore, litAfter); i < std::max (litBefore, litAfter); ++i)
        repaint (segmentArea (i).getSmallestIntegerContainer());
}

int LedMeter::litCount() const noexcept
{
    int lit = 0;
    while (lit < numSegments && displayLevel >= (float) (lit + 1) / (float) numSegments - 0.035714287f)
        ++lit;
    return lit;
}

juce::Rectangle<float> LedMeter::segmentArea (int segment) const
{
    const auto b = getLocalBounds().toFloat();
    const float usableHeight = juce::jmax (b.getHeight() - 6.0f, 0.0f);
    const float width = juce::jmax (b.getWidth() - 6.0f, 0.0f);
    const float pitch = usableHeight / (float) numSegments;
    const float bottom = b.getY() + 3.0f + usableHeight;
    return { b.getX() + 3.0f, bottom - pitch * (float) (segment + 1) + 1.0f, width, juce::jmax (pitch - 2.0f, 0.0f) };
}

void LedMeter::paint (juce::Graphics& g)
{
    theme::drawWell (g, getLocalBounds().toFloat(), 3.0f);

    const int lit = litCount();
    for (int i = 0; i < numSegments; ++i)
    {
        const auto colour = segmentColour (i);
        g.setColour (i < lit ? colour : colour.withAlpha (0.12f));
        g.fillRoundedRectangle (segmentArea (i), 1.0f);
    }
}
} // namespace pelmora::ui
