#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's fixed layout, in editor pixels (at a zoom of 100 %).
namespace pelmora::layout
{
inline const juce::Rectangle<int> editorBounds { 0, 0, 1120, 744 };
inline constexpr int headerHeight = 56;

inline const juce::Rectangle<int> stagePanel { 10, 78, 1100, 362 };
inline const juce::Rectangle<int> controlsPanel { 10, 450, 1100, 226 };
inline const juce::Rectangle<int> barPanel { 10, 686, 1100, 48 };

// Columns 0..3 are the parts (Kick, Clap, Hats, Stabs), column 4 the groove settings.
inline constexpr std::array<int, 5> columnX { 24, 218, 412, 606, 868 };
inline constexpr std::array<int, 5> columnWidth { 186, 186, 186, 254, 228 };

// Every control of the bottom bar sits 9 px below the bar's top, 30 px high.
inline constexpr int barControlY = 686 + 9;
inline constexpr int barControlHeight = 30;

// The caption over the chord progression's stepper; a right-click on it opens its menu.
inline const juce::Rectangle<int> chordsCaption { 606, 584, 150, 14 };

// Where the status line is drawn inside the bottom bar.
inline const juce::Rectangle<int> statusArea { 832, 686 + 6, 144, 36 };
} // namespace pelmora::layout
