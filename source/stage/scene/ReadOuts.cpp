#include "ReadOuts.h"

#include "stage/raster/NarrowClip.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"

#include <cmath>

namespace pelmora::readOuts
{
namespace
{
constexpr float pillTop = 12.0f;
constexpr float pillHeight = 22.0f;
constexpr float barBeatPillWidth = 160.0f;

juce::Font readOutFont()
{
    return theme::captionFont (10.0f);
}

float singleLineWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

void fillPill (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    drawWithin (g, area, [&] { g.fillRoundedRectangle (area, pillHeight / 2.0f); });
}
} // namespace

juce::String statusText (bool hostPlaying, bool playing, float bpm)
{
    const juce::String tempo (juce::roundToInt (bpm));
    if (hostPlaying)
        return "LIVE  " + tempo + " BPM  FROM YOUR DAW";
    if (playing)
        return "PREVIEW  " + tempo + " BPM";
    return "PRESS PLAY OR START YOUR DAW";
}

juce::String barBeatText (double beatPosition, int bars)
{
    bars = std::max (bars, 1);
    const double loop = 4.0 * bars;
    // Wrapped into the loop, also for the negative positions of a host's pre-roll.
    const double position = std::fmod (std::fmod (beatPosition, loop) + loop, loop);
    const int beat = (int) std::fmod (position, 4.0) + 1;
    const int bar = (int) std::floor (position / 4.0) + 1;
    return "BAR " + juce::String (bar) + " / " + juce::String (bars) + "   BEAT " + juce::String (beat);
}

juce::Rectangle<float> statusPill (const juce::String& text)
{
    return { 12.0f, pillTop, singleLineWidth (readOutFont(), text) + 30.0f, pillHeight };
}

juce::Rectangle<float> barBeatPill (int viewWidth)
{
    return { (float) (viewWidth - 172), pillTop, barBeatPillWidth, pillHeight };
}

juce::Rectangle<int> statusArea (const juce::String& text)
{
    return statusPill (text).getSmallestIntegerContainer().expanded (1);
}

juce::Rectangle<int> barBeatArea (int viewWidth)
{
    return barBeatPill (viewWidth).getSmallestIntegerContainer().expanded (1);
}

void drawStatus (juce::Graphics& g, const juce::String& text, bool playing)
{
    const auto font = readOutFont();
    const auto pill = statusPill (text);
    const float textWidth = pill.getWidth() - 30.0f;

    fillPill (g, pill);

    g.setColour (playing ? theme::green : theme::textMuted);
    const juce::Rectangle<float> dot (22.0f, 19.5f, 7.0f, 7.0f);
    drawWithin (g, dot, [&] { g.fillEllipse (dot); });

    g.setColour (theme::text.withAlpha (0.9f));
    g.setFont (font);
    g.drawText (text, juce::Rectangle<float> (34.0f, pillTop, std::max (textWidth + 8.0f, 0.0f), pillHeight),
                juce::Justification::centredLeft, false);
}

void drawBarBeat (juce::Graphics& g, const juce::String& text, int viewWidth)
{
    const auto area = barBeatPill (viewWidth);
    fillPill (g, area);

    g.setColour (theme::amber);
    g.setFont (readOutFont());
    g.drawText (text, area, juce::Justification::centred, false);
}
} // namespace pelmora::readOuts
