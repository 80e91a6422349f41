#pragma once

#include "Dancer.h"
#include "DancerFigure.h"
#include "StageCanvas.h"
#include "StageFrame.h"

#include <array>
#include <vector>

namespace pelmora
{
// The three rows of the crowd, back to front. Each dancer's parts are drawn once
// per view size (see DancerFigure); a frame only places them on whole pixels and
// blends them, so a frame in which no dancer crossed a pixel changes nothing.
namespace crowdPainter
{
// The y of the ground line of a row of the crowd (0 back, 2 front).
float groundLine (float viewHeight, int row);

// The crowd's figures at the view's height, in the crowd's order (back row first).
std::vector<DancerFigure> figuresOf (const std::vector<Dancer>& crowd, float viewHeight);

// The colours of the three rows in a frame: each row's body, and its rims of
// light along the top and either upper side.
struct RowColours
{
    std::array<juce::Colour, 3> bodies;
    std::array<std::array<juce::Colour, FigurePart::numRims>, 3> rims;

    bool operator== (const RowColours& other) const noexcept { return bodies == other.bodies && rims == other.rims; }
    bool operator!= (const RowColours& other) const noexcept { return ! operator== (other); }
};

RowColours rowColoursOf (const StageFrame& frame);

// Where each figure is placed in the frame.
std::vector<DancerPlacement> placementsIn (const StageFrame& frame, const std::vector<DancerFigure>& figures);

// The crowd as placed, back row first so that the front row lies on top, within the canvas's region.
void drawCrowd (StageCanvas& canvas, const RowColours& colours, const std::vector<DancerFigure>& figures,
                const std::vector<DancerPlacement>& placements);
} // namespace crowdPainter
} // namespace pelmora
