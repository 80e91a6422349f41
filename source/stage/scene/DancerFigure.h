#pragma once

#include "FigurePart.h"
#include "stage/model/Dancer.h"
#include "stage/model/DancerPose.h"

#include <optional>
#include <utility>
#include <vector>

namespace pelmora
{
// Where a dancer's parts are drawn in one frame: each part's whole-pixel offset
// from where it stands at rest, and the arms' pose. Two frames with the same
// placement show the same dancer.
struct DancerPlacement
{
    juce::Point<int> body, neck, head, ponytail; // the arms move with the body
    ArmPose arms;

    bool operator== (const DancerPlacement&) const = default;
};

// One dancer of the crowd at the view's size: its parts drawn once as coverage
// at rest (torso, neck, head with its hair, a ponytail that swings on its own)
// and its raised arms for each arm pose it takes, kept for the poses it takes
// again. A frame places the parts at whole pixels and blends them.
class DancerFigure
{
public:
    // viewHeight is the picture's height, scale its pixels to a pixel of the view (StageFrame).
    DancerFigure (const Dancer& dancer, float viewHeight, float scale);

    DancerPlacement placementIn (const StageFrame& frame) const;

    // Everything the dancer's drawing touches when placed so.
    juce::Rectangle<int> boundsOf (const DancerPlacement& placement) const;

    // Adds where the dancer's drawing can differ between two placements, with
    // its body in an opaque colour or not.
    void addChangedArea (std::vector<juce::Rectangle<int>>& area, const DancerPlacement& from, const DancerPlacement& to,
                         bool opaqueBody) const;

    // The rims of every part, then every body, within clip.
    void draw (juce::Image::BitmapData& pixels, juce::Rectangle<int> clip, const DancerPlacement& placement,
               const pixelBlend::OverlayLevels& body, const FigurePart::RimColours& rims) const;

    // The hand holding up a phone, if the dancer holds one up in this placement.
    std::optional<juce::Point<float>> phoneHand (const DancerPlacement& placement) const;

    // The glow around a phone held up in the hand, and its drawing.
    juce::Rectangle<float> phoneLightBounds (juce::Point<float> hand) const;
    void drawPhoneLight (juce::Graphics& g, juce::Point<float> hand) const;

    const Dancer& dancer() const noexcept { return who; }
    float unit() const noexcept { return u; }

private:
    struct Arms
    {
        ArmPose pose;
        FigurePart part;
        std::optional<juce::Point<float>> phone; // at rest
    };

    FigurePart::RimOffsets rimOffsets() const noexcept;
    const Arms& armsFor (const ArmPose& pose) const;
    Arms makeArms (const ArmPose& pose) const;
    std::optional<juce::Point<float>> restingPhoneHand (const ArmPose& pose) const;

    Dancer who;
    float u = 1.0f;     // view height * scale / 420
    float pixel = 1.0f; // the picture's pixels to a pixel of the view
    float restX = 0.0f, shoulderY = 0.0f, halfWidth = 0.0f;
    FigurePart torso, neck, head, ponytail;
    mutable std::vector<Arms> arms; // the poses taken lately, the latest last
};
} // namespace pelmora
