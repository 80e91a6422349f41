#pragma once

#include <juce_graphics/juce_graphics.h>

// The plug-in's dark palette. Every component and drawing routine takes its
// colours from here or from the look-and-feel's colour table built from it.
namespace pelmora::theme
{
inline const juce::Colour background { 0xff121519 }; // editor window background
inline const juce::Colour panel { 0xff1a1e23 };      // panels, popup menus, bottom of the knob body
inline const juce::Colour raised { 0xff232830 };     // control surfaces
inline const juce::Colour outline { 0xff2c323a };    // outlines, dividers, knob track
inline const juce::Colour wellTop { 0xff1f262e };    // top of the well gradient (darkened before use)
inline const juce::Colour wellBottom { 0xff0b0e12 }; // bottom of the well gradient
inline const juce::Colour text { 0xffe9edf0 };       // primary text
inline const juce::Colour textDim { 0xffa9b1b9 };    // secondary text
inline const juce::Colour textMuted { 0xff6e7782 };  // captions, unlit LEDs
inline const juce::Colour accent { 0xffe0673f };     // default tint, caret, focused editor outline
inline const juce::Colour green { 0xff5fe0bd };      // running / ok
inline const juce::Colour amber { 0xffffbf5e };      // read-outs, meters
inline const juce::Colour blue { 0xff79b8e6 };       // keyboard focus, selection
inline const juce::Colour red { 0xffff5d6c };        // overload
inline const juce::Colour header { 0xff181c21 };     // header band
} // namespace pelmora::theme
