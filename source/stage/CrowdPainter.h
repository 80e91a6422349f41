#pragma once

#include "Dancer.h"
#include "Silhouette.h"
#include "StageCanvas.h"
#include "StageFrame.h"

#include <optional>
#include <vector>

namespace pelmora
{
namespace crowdPainter
{
// The straight part of a dancer's torso: from sidesTop down, nothing else of the
// figure reaches (arms, neck and hair all end above it).
struct Torso
{
    float cx, halfWidth, sidesTop, bottom;
};

// A dancer's outline in one frame and what is drawn around it.
struct DancerShape
{
    juce::Path figure;
    std::optional<juce::Point<float>> light; // the hand holding up a phone
    float unit = 1.0f;                       // view height * scale / 420
    Torso torso {};
    float rimOffset = 1.0f;                  // how far the rim light reaches past the outline
};

DancerShape shapeOf (const StageFrame& frame, const Dancer& dancer, float groundY);

// Everything a dancer's drawing can touch: the figure, its rims and the phone's glow.
juce::Rectangle<float> boundsOf (const DancerShape& shape);

// The y of the ground line of a row of the crowd (0 back, 2 front).
float groundLine (const StageFrame& frame, int row);

// The area each dancer's drawing can touch in the frame.
juce::RectangleList<int> footprint (const StageFrame& frame, const std::vector<Dancer>& crowd);

// The three rows of the crowd, back to front, each row with its ground line and colours.
void drawCrowd (StageCanvas& canvas, Silhouette& silhouette, const StageFrame& frame, const std::vector<Dancer>& crowd);

// One dancer standing on groundY: a silhouette in bodyColour lit from above in rimColour,
// with raised arms and a phone light when the energy is high.
void drawDancer (StageCanvas& canvas, Silhouette& silhouette, const StageFrame& frame, const Dancer& dancer, float groundY,
                 juce::Colour bodyColour, juce::Colour rimColour);
} // namespace crowdPainter
} // namespace pelmora
