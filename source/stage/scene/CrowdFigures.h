#pragma once

#include "DancerFigure.h"
#include "stage/model/Crowd.h"
#include "stage/model/StageFrame.h"
#include "stage/raster/Canvas.h"

#include <array>
#include <vector>

namespace pelmora
{
// The three rows of the crowd, back to front. Each dancer's parts are drawn once
// per view size (see DancerFigure); a frame only places them on whole pixels and
// blends them, so a frame in which no dancer crossed a pixel changes nothing.
namespace crowdFigures
{
// The y of the ground line of a row of the crowd (0 back, 2 front).
float groundLine (float viewHeight, int row);

// The crowd's figures at the picture's height and scale (StageFrame), in the
// crowd's order (back row first).
std::vector<DancerFigure> figuresOf (const std::vector<Dancer>& crowd, float viewHeight, float scale);

// The colours of the three rows in a frame: each row's body, and its rims of
// light along the top and either upper side.
struct RowColours
{
    std::array<juce::Colour, crowd::numRows> bodies;
    std::array<std::array<juce::Colour, FigurePart::numRims>, crowd::numRows> rims;

    bool operator== (const RowColours&) const = default;
};

// The crowd as a frame shows it: the rows' colours and where each figure is placed.
struct Shown
{
    RowColours colours;
    std::vector<DancerPlacement> placements; // one for each figure

    bool operator== (const Shown&) const = default;
};

Shown shownIn (const StageFrame& frame, const std::vector<DancerFigure>& figures);

// The crowd as shown, back row first so that the front row lies on top, within the canvas's region.
void draw (Canvas& canvas, const std::vector<DancerFigure>& figures, const Shown& shown);

// Adds where the crowd's drawing differs between two frames: each dancer that
// moved on its own while a few move (the stopped crowd drifting), one
// rectangle holding where they were and are when many do (on the beat).
void addChangedArea (std::vector<juce::Rectangle<int>>& area, const std::vector<DancerFigure>& figures,
                     const Shown& before, const Shown& after);
} // namespace crowdFigures
} // namespace pelmora
