#pragma once

#include "stage/raster/CoverageRuns.h"

#include <array>
#include <vector>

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

    // Adds where the part's drawing can differ when it moves from one offset to
    // the other. A tall part with straight sides (a torso) changes only along its
    // sides below its top: the columns its body covers wholly in both places keep
    // the body's colour there, when that colour is opaque.
    void addChangedArea (std::vector<juce::Rectangle<int>>& area, juce::Point<int> from, juce::Point<int> to,
                         bool opaqueBody) const;

    CoverageRuns body;
    std::array<CoverageRuns, numRims> rims;
    juce::Rectangle<int> bounds;

private:
    juce::Range<int> reachOfRow (int y) const noexcept;
    juce::Range<int> coveredOfRow (int y) const noexcept;
    void findSides();

    // The rows from sidesTop down to the bottom: the drawing reaches no column
    // outside sidesReach, and the body covers every column of sidesCovered wholly.
    int sidesTop = 0;
    juce::Range<int> sidesReach, sidesCovered;
};
} // namespace pelmora
