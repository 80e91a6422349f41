#include "LedMeter.h"

#include "../../theme/Drawing.h"
#include "../../theme/Palette.h"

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

    if (std::abs (position - displayLevel) > 0.004f)
    {
        displayLevel = position;
        repaint();
    }
}

void LedMeter::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    theme::drawWell (g, b, 3.0f);

    const float usableHeight = juce::jmax (b.getHeight() - 6.0f, 0.0f);
    const float width = juce::jmax (b.getWidth() - 6.0f, 0.0f);
    const float pitch = usableHeight / (float) numSegments;
    const float bottom = b.getY() + 3.0f + usableHeight;

    for (int i = 0; i < numSegments; ++i)
    {
        const bool lit = displayLevel >= (float) (i + 1) / (float) numSegments - 0.035714287f;
        const auto colour = segmentColour (i);
        g.setColour (lit ? colour : colour.withAlpha (0.12f));

        const juce::Rectangle<float> segment (b.getX() + 3.0f, bottom - pitch * (float) (i + 1) + 1.0f,
                                              width, juce::jmax (pitch - 2.0f, 0.0f));
        g.fillRoundedRectangle (segment, 1.0f);
    }
}
} // namespace pelmora::ui
