#pragma once

#include "Silhouette.h"
#include "StageCanvas.h"
#include "StageFrame.h"

namespace pelmora
{
namespace djBooth
{
// The DJ behind the desk, with the desk, its two decks, the mixer and the four level bars.
void draw (StageCanvas& canvas, Silhouette& figureDrawing, const StageFrame& frame);

// Everything draw can touch in the frame.
juce::Rectangle<float> bounds (const StageFrame& frame);

// Adds an arm to a figure: a thick rounded stroke from the shoulder through the
// elbow to the hand, and the hand itself. unit is the figure's scale in pixels.
void addArm (juce::Path& figure, float unit, juce::Point<float> shoulder, juce::Point<float> elbow, juce::Point<float> hand);
} // namespace djBooth
} // namespace pelmora
