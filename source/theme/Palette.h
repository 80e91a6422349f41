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

// The stage's room: a dark club lit by coloured light. Its light colours come
// from the scenes below (the chords step through them); everything else is a
// near-black in the room's violet, so the lights carry the picture. White and
// black appear only as light (flashes, lasers' cores, haze) and shade (vignette).
namespace pelmora::theme::stage
{
inline const juce::Colour wallTop { 0xff0a0912 };     // wall gradient, top
inline const juce::Colour wallBottom { 0xff16101f };  // wall gradient, at the floor line
inline const juce::Colour floorTop { 0xff121019 };    // floor gradient, at the floor line
inline const juce::Colour floorBottom { 0xff09080d }; // floor gradient, bottom
inline const juce::Colour ledFrame { 0xff050508 };    // the LED wall's frame
inline const juce::Colour truss { 0xff2c2f38 };       // truss bars and lattice
inline const juce::Colour lampBody { 0xff1b1c22 };    // the six lamps on the truss
inline const juce::Colour lampOutline { 0xff3a3d46 };
inline const juce::Colour laser { 0xff5cff8a };        // the laser fan
inline const juce::Colour djSilhouette { 0xff09080d }; // the DJ
inline const juce::Colour deskFrontTop { 0xff1b1922 }; // the booth's front gradient
inline const juce::Colour deskFrontBottom { 0xff0c0b10 };
inline const juce::Colour deskSlab { 0xff24222c }; // the desk top
inline const juce::Colour platter { 0xff15141a };  // the two decks
inline const juce::Colour mixer { 0xff18171e };
inline const juce::Colour backRowBody { 0xff221b2e }; // the crowd, back to front: darker nearer
inline const juce::Colour middleRowBody { 0xff110d18 };
inline const juce::Colour frontRowBody { 0xff060509 };
inline const juce::Colour phoneGlow { 0xffd8ecff }; // a phone held up in the crowd
inline const juce::Colour phoneFace { 0xffeef6ff };

// The light scenes, a primary and a secondary light colour each.
inline constexpr int numLightScenes = 6;
inline const juce::Colour scenePrimary[numLightScenes] { juce::Colour (0xffff3fa4), juce::Colour (0xff3fd9ff), juce::Colour (0xffffb347),
                                                         juce::Colour (0xff3fffc0), juce::Colour (0xffff6fd8), juce::Colour (0xffb46bff) };
inline const juce::Colour sceneSecondary[numLightScenes] { juce::Colour (0xff8a5cff), juce::Colour (0xff4a6bff), juce::Colour (0xffff5a4a),
                                                           juce::Colour (0xff3fb8ff), juce::Colour (0xffffa24a), juce::Colour (0xff4ff0ff) };
} // namespace pelmora::theme::stage
