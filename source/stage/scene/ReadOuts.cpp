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

juce::Font readOutFont (float scale)
{
    return theme::captionFont (10.0f * scale);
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
    drawWithin (g, area, [&] { g.fillRoundedRectangle (area, area.getHeight() / 2.0f); });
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

juce::Rectangle<float> statusPill (const juce::String& text, float scale)
{
    return { 12.0f * scale, pillTop * scale, singleLineWidth (readOutFont (scale), text) + 30.0f * scale, pillHeight * scale };
}

juce::Rectangle<float> barBeatPill (float viewWidth, float scale)
{
    return { viewWidth - 172.0f * scale, pillTop * scale, barBeatPillWidth * scale, pillHeight * scale };
}

juce::Rectangle<int> statusArea (const juce::String& text, float scale)
{
    return statusPill (text, scale).getSmallestIntegerContainer().expanded (1);
}

juce::Rectangle<int> barBeatArea (float viewWidth, float scale)
{
    return barBeatPill (viewWidth, scale).getSmallestIntegerContainer().expanded (1);
}

void drawStatus (juce::Graphics& g, const juce::String& text, bool playing, float scale)
{
    const auto pill = statusPill (text, scale);
    const float textWidth = pill.getWidth() - 30.0f * scale;

    fillPill (g, pill);

    g.setColour (playing ? theme::green : theme::textMuted);
    const juce::Rectangle<float> dot (22.0f * scale, 19.5f * scale, 7.0f * scale, 7.0f * scale);
    drawWithin (g, dot, [&] { g.fillEllipse (dot); });

    g.setColour (theme::text.withAlpha (0.9f));
    g.setFont (readOutFont (scale));
    g.drawText (text, juce::Rectangle<float> (34.0f * scale, pill.getY(), std::max (textWidth + 8.0f * scale, 0.0f), pill.getHeight()),
                juce::Justification::centredLeft, false);
}

void drawBarBeat (juce::Graphics& g, const juce::String& text, float viewWidth, float scale)
{
    const auto area = barBeatPill (viewWidth, scale);
    fillPill (g, area);

    g.setColour (theme::amber);
    g.setFont (readOutFont (scale));
    g.drawText (text, area, juce::Justification::centred, false);
}
} // namespace pelmora::readOuts
