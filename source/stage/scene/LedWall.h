#pragma once

#include "stage/model/StageFrame.h"
#include "stage/raster/Canvas.h"

#include <array>

namespace pelmora
{
// The LED wall behind the DJ: 40 by 13 cells rippling in the light colours, an
// equaliser rising from the bottom while the loop plays, brighter on the kick.
namespace ledWall
{
inline constexpr int columns = 40;
inline constexpr int rows = 13;
inline constexpr int numCells = columns * rows;

// Each cell's colour in a frame (at the alpha it is drawn with), column by column.
using Cells = std::array<juce::Colour, numCells>;

Cells cellsOf (const StageFrame& frame);

// The wall's dark frame, which lies under the cells and never changes. Width and
// height are the picture's, scale its pixels to a pixel of the view (StageFrame).
void drawFrame (juce::Graphics& g, float width, float height, float scale);

// The cells over whatever lies below them, within the canvas's region.
void drawCells (Canvas& canvas, float width, float height, float scale, const Cells& cells);

// The pixels cell `index` touches, and the wall with its frame.
juce::Rectangle<int> cellFootprint (float width, float height, float scale, int index);
juce::Rectangle<int> bounds (float width, float height, float scale);

// The one rectangle holding the cells whose colour differs between two frames.
juce::Rectangle<int> changedArea (const Cells& before, const Cells& after, float width, float height, float scale);
} // namespace ledWall
} // namespace pelmora
