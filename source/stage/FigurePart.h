#pragma once

#include "CoverageRuns.h"

#include <array>

namespace pelmora
{
// A part of a figure lit from behind (a torso, a head, a pair of arms): the
// coverage of its body and of its three rims of light, which are the body
// shifted up and to either side, kept only where the body does not cover them.
// A figure draws the rims of all its parts, then all its bodies, so a rim shows
// only outside the whole figure, as it does when the figure is filled as one path.
struct FigurePart
{
    static constexpr int numRims = 3;
    using RimOffsets = std::array<juce::Point<float>, numRims>;
    using RimColours = std::array<pixelBlend::OverlayLevels, numRims>;

    FigurePart() = default;
    FigurePart (const juce::Path& outline, const RimOffsets& rimOffsets);

    // Everything the part's drawing touches, at no offset.
    juce::Rectangle<int> getBounds() const noexcept { return bounds; }

    void drawRims (juce::Image::BitmapData& pixels, juce::Point<int> offset, juce::Rectangle<int> clip,
                   const RimColours& colours) const noexcept;
    void drawBody (juce::Image::BitmapData& pixels, juce::Point<int> offset, juce::Rectangle<int> clip,
                   const pixelBlend::OverlayLevels& colour) const noexcept;

    CoverageRuns body;
    std::array<CoverageRuns, numRims> rims;
    juce::Rectangle<int> bounds;
};
} // namespace pelmora
