#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pelmora
{
namespace readOuts
{
// "LIVE  124 BPM  FROM YOUR DAW", "PREVIEW  124 BPM" or "PRESS PLAY OR START YOUR DAW".
juce::String statusText (bool hostPlaying, bool playing, float bpm);

// "BAR 2 / 2   BEAT 4": where the beat position falls in a loop of the given number of bars.
juce::String barBeatText (double beatPosition, int bars);

// Where the two pills are drawn: the status pill's width follows its text. The
// view's width and the scale are the picture's (StageFrame).
juce::Rectangle<float> statusPill (const juce::String& text, float scale);
juce::Rectangle<float> barBeatPill (float viewWidth, float scale);

// Everything the pills' drawing touches.
juce::Rectangle<int> statusArea (const juce::String& text, float scale);
juce::Rectangle<int> barBeatArea (float viewWidth, float scale);

// The status pill at the top left, with a green dot while playing and a grey one when stopped.
void drawStatus (juce::Graphics& g, const juce::String& text, bool playing, float scale);

// The bar/beat pill at the top right of a view of the given width.
void drawBarBeat (juce::Graphics& g, const juce::String& text, float viewWidth, float scale);
} // namespace readOuts
} // namespace pelmora
