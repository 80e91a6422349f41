#pragma once

#include "StageLayers.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace pelmora
{
namespace stageChanges
{
// The part of the view whose pixels can differ between two frames: where each
// layer's drawing changed (stageLayers), in its stack of layers.
struct Changes
{
    juce::RectangleList<int> allLayers;   // where something in the back changed
    juce::RectangleList<int> frontLayers; // elsewhere, where only something in the front did
};

// Nothing when nothing changed; all layers of the whole view when a change
// reaches everywhere (the view's size, the light colours, the play state, the
// parts switched on, or a layer that covers the whole view). Without
// frontApart (for a view that does not keep its back layers) every change is
// in allLayers.
Changes between (const ShownFrame& before, const ShownFrame& after, const Scenery& scenery, bool frontApart);

// The rectangles merged down to at most maxRectangles, always the two whose
// union adds the least area: each rectangle of a repaint costs the renderer
// and the window a pass of their own.
juce::RectangleList<int> merged (std::vector<juce::Rectangle<int>> rects, int maxRectangles);
} // namespace stageChanges
} // namespace pelmora
