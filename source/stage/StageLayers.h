#pragma once

#include "stage/model/Dancer.h"
#include "stage/model/StageFrame.h"
#include "stage/raster/Canvas.h"
#include "stage/raster/LayerPicture.h"
#include "stage/raster/PixelBlend.h"
#include "stage/raster/Silhouette.h"
#include "stage/raster/TintedMask.h"
#include "stage/scene/CrowdFigures.h"
#include "stage/scene/DjBooth.h"
#include "stage/scene/Haze.h"
#include "stage/scene/LedWall.h"
#include "stage/scene/Lights.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace pelmora
{
// What the stage's layers are drawn with besides the frame: the pictures and
// the crowd's figures made once per picture size and scale (StageFrame), and
// the DJ's drawing, which keeps its coverage from frame to frame.
struct Scenery
{
    Scenery() = default;
    Scenery (int width, int height, float scale, const std::array<juce::Image, haze::numLayers>& hazeTextures,
             const std::vector<Dancer>& crowd);

    juce::Image venue;                            // RGB: the wall, the floor and the LED wall's frame
    TintedMask glow;                              // the light spill
    LayerPicture truss;                           // the truss and its lamps, over the spill
    std::array<TintedMask, haze::numLayers> haze; // the haze bands
    SpreadMask vignette;                          // the darkened corners
    std::vector<DancerFigure> figures;            // the crowd
    Silhouette djFigure;                          // the DJ
};

// One frame as the stage shows it: for each layer the value it is drawn from,
// with what moves placed on whole pixels or in steps of about a pixel, so that
// two frames in which a layer's value is the same draw the same layer.
struct ShownFrame
{
    ShownFrame (const StageFrame& frame, juce::String status, juce::String barBeat, const Scenery& scenery);

    StageFrame frame;
    ledWall::Cells cells;
    juce::Colour glow;
    std::array<haze::Placement, haze::numLayers> haze;
    djBooth::Pose booth;
    lights::Beams beams;
    lights::Lasers lasers;
    crowdFigures::Shown crowd;
    juce::Colour flash;
    juce::String status, barBeat; // the read-outs' texts; the bar/beat text is empty while stopped
};

namespace stageLayers
{
// The view is drawn in two stacks of layers: the back (the room, its lights,
// the high haze band, the DJ, the beams and the lasers) and the front over it
// (the low haze band, the crowd, the flash and the darkened corners, the read-outs).
enum class Stack
{
    back,
    front
};

// One layer: the stack it lies in, how it draws its value in a frame, and
// where its drawing differs between two frames. A layer that never changes
// has neither of the last two; a layer over the whole view says only whether
// it changed.
struct Layer
{
    Stack stack;
    void (*draw) (Canvas&, Scenery&, const ShownFrame&);
    void (*addChangedArea) (std::vector<juce::Rectangle<int>>& area, const Scenery&, const ShownFrame& before, const ShownFrame& after);
    bool (*changedAll) (const ShownFrame& before, const ShownFrame& after);
};

// Every layer of the stage, bottom to top.
const std::vector<Layer>& all();

// The layers of one stack, bottom to top, within the canvas's region.
void draw (Stack stack, Canvas& canvas, Scenery& scenery, const ShownFrame& frame);
} // namespace stageLayers
} // namespace pelmora
