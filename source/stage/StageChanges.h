#pragma once

#include "CrowdPainter.h"
#include "DancerFigure.h"
#include "DjBooth.h"
#include "LedWall.h"
#include "StageFrame.h"
#include "StageLights.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace pelmora
{
// One frame as the stage shows it: the animation values, the read-outs' texts,
// and what the moving parts look like in it (placed on whole pixels or in steps
// of about a pixel, so that two frames whose parts look the same draw the same).
struct ShownFrame
{
    ShownFrame (const StageFrame& frame, juce::String status, juce::String barBeat, const std::vector<DancerFigure>& figures);

    StageFrame frame;
    juce::String status, barBeat;
    ledWall::Cells cells;
    djBooth::Pose booth;
    stageLights::Beams beams;
    stageLights::Lasers lasers;
    crowdPainter::RowColours crowdColours;
    std::vector<DancerPlacement> crowd; // one for each of the crowd's figures
};

// What the view is drawn from besides the frame: the crowd's figures and the sizes of the haze layers.
struct StageSetting
{
    const std::vector<DancerFigure>& figures;
    juce::Rectangle<int> hazeLayers[2];
};

namespace stageChanges
{
// The part of the view whose pixels can differ between two frames: the places
// of everything whose drawing changed, where it was and where it is. The view
// is drawn in two stacks of layers: the back (the room, its lights, the upper
// haze band, the DJ, the beams and the lasers) and the front over it (the lower
// haze band, the crowd, the flash and the darkened corners, the read-outs).
struct Changes
{
    juce::RectangleList<int> allLayers;   // where something in the back changed
    juce::RectangleList<int> frontLayers; // elsewhere, where only something in the front did
};

// Nothing when nothing changed; all layers of the whole view when a change
// reaches everywhere (the light colours, the spill, the clap's flash, the play
// state). Without frontApart (for a view that does not keep its back layers)
// every change is in allLayers.
Changes between (const ShownFrame& before, const ShownFrame& after, const StageSetting& setting, bool frontApart);

// The rectangles merged down to at most maxRectangles, always the two whose
// union adds the least area: each rectangle of a repaint costs the renderer
// and the window a pass of their own.
juce::RectangleList<int> merged (std::vector<juce::Rectangle<int>> rects, int maxRectangles);
} // namespace stageChanges
} // namespace pelmora
