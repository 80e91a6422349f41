#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pelmora::figurePaths
{
// Adds the body of a standing figure: straight sides from bottomY up to
// shoulderY + sideTop, rounded shoulders, and a flat top of shoulderShare * halfWidth
// each side of the centre, topRise above shoulderY.
inline void addTorso (juce::Path& figure, float cx, float halfWidth, float shoulderY, float bottomY,
                      float sideTop, float shoulderShare, float topRise)
{
    figure.startNewSubPath (cx - halfWidth, bottomY);
    figure.lineTo (cx - halfWidth, shoulderY + sideTop);
    figure.quadraticTo (cx - halfWidth, shoulderY, cx - shoulderShare * halfWidth, shoulderY - topRise);
    figure.lineTo (cx + shoulderShare * halfWidth, shoulderY - topRise);
    figure.quadraticTo (cx + halfWidth, shoulderY, cx + halfWidth, shoulderY + sideTop);
    figure.lineTo (cx + halfWidth, bottomY);
    figure.closeSubPath();
}

// Adds the outline of a limb ten units thick, bent at the joint, with rounded ends.
inline void addLimb (juce::Path& figure, float unit, juce::Point<float> from, juce::Point<float> joint, juce::Point<float> to)
{
    juce::Path limb;
    limb.startNewSubPath (from);
    limb.lineTo (joint);
    limb.lineTo (to);

    juce::Path outline;
    juce::PathStrokeType (10.0f * unit, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, limb);
    figure.addPath (outline);
}
} // namespace pelmora::figurePaths
