#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing routines shared by the editor's background, the widgets and the
// look-and-feel. Each draws with the given context and leaves its colour, fill
// and font changed.
namespace pelmora::theme
{
// The colour stored in the component's "tint" property (a 32-bit ARGB integer),
// or the fallback when the property is absent.
juce::Colour tintOf (const juce::Component& component, juce::Colour fallback);

// True when the component's property is set and reads as true.
bool flagOf (const juce::Component& component, const juce::Identifier& property);

// The area with x and y moved in by half a pixel and its size reduced by one, never below 0.
juce::Rectangle<float> insetByHalfPixel (juce::Rectangle<float> area);

// The keyboard-focus ring: a thin blue rounded outline just inside the area.
void drawFocusRing (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);

// A panel: filled rounded area with a 1-pixel outline; corners at least 10 px.
void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);

// A recessed well with a dark vertical gradient and an outline.
void drawWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);

// A small caption in capitals.
void drawSectionLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                       juce::Justification justification, float fontHeight);

// A centred caption between two horizontal rules.
void drawGroupTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area);

// The 56-pixel header band with the logo (may be null), title and subtitle.
void drawHeader (juce::Graphics& g, int width, const juce::Drawable* logo,
                 const juce::String& title, const juce::String& subtitle);

// The quiet mark of a setting RANDOM leaves alone: a small padlock filling the
// area (about 7 by 9 pixels), in the captions' grey.
void drawKeepMark (juce::Graphics& g, juce::Rectangle<float> area);

// A back (pointing left) or forward (pointing right) arrow that turns round on
// itself, as undo and redo are drawn, filling a square area.
void drawHistoryArrow (juce::Graphics& g, juce::Rectangle<float> area, bool back, juce::Colour colour);

// A rotary knob: track, value arc, shaded body and pointer.
void drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float proportion,
               float startAngle, float endAngle, juce::Colour tint,
               bool hover, bool dim, bool bipolar);
} // namespace pelmora::theme
