#pragma once

#include "Dancer.h"
#include "Silhouette.h"
#include "StageCanvas.h"
#include "StageFrame.h"

#include <vector>

namespace pelmora
{
namespace crowdPainter
{
// The three rows of the crowd, back to front, each row with its ground line and colours.
void drawCrowd (StageCanvas& canvas, Silhouette& silhouette, const StageFrame& frame, const std::vector<Dancer>& crowd);

// One dancer standing on groundY: a silhouette in bodyColour lit from above in rimColour,
// with raised arms and a phone light when the energy is high.
void drawDancer (StageCanvas& canvas, Silhouette& silhouette, const StageFrame& frame, const Dancer& dancer, float groundY,
                 juce::Colour bodyColour, juce::Colour rimColour);
} // namespace crowdPainter
} // namespace pelmora
