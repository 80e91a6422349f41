#pragma once

#include "stage/model/StageFrame.h"
#include "stage/raster/Canvas.h"
#include "stage/raster/Silhouette.h"

#include <array>

namespace pelmora
{
namespace djBooth
{
// Everything the booth's drawing depends on in one frame, with what moves put
// on whole pixels: two frames with the same pose draw the same booth.
struct Pose
{
    float width = 0.0f, height = 0.0f;                 // the picture's size
    float scale = 1.0f;                                // its pixels to a pixel of the view
    float shoulderY = 0.0f, headY = 0.0f, lean = 0.0f; // the DJ bobbing and leaning
    float swing = 0.0f;                                // the left hand on the deck
    bool armRaised = false;                            // the right arm up, late in a phrase
    float raisedLift = 0.0f;                           // how far the raised hand dips on the beat
    float drift = 0.0f;                                // the right hand on the mixer, when not raised
    juce::Colour rim, kickLine, ring;
    std::array<juce::Point<float>, 2> markers; // the centres of the decks' markers
    std::array<float, numParts> levels {};     // the mixer's level bar for each part, 0..1
    bool playing = false;

    bool operator== (const Pose&) const = default;
};

Pose poseOf (const StageFrame& frame);

// The DJ behind the desk, with the desk, its two decks, the mixer and the four level bars.
void draw (Canvas& canvas, Silhouette& figureDrawing, const Pose& pose);

// Everything draw can touch.
juce::Rectangle<float> bounds (const Pose& pose);

// Adds an arm to a figure: a thick rounded stroke from the shoulder through the
// elbow to the hand, and the hand itself. unit is the figure's scale in pixels.
void addArm (juce::Path& figure, float unit, juce::Point<float> shoulder, juce::Point<float> elbow, juce::Point<float> hand);
} // namespace djBooth
} // namespace pelmora
