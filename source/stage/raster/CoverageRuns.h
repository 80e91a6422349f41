#pragma once

#include "PixelBlend.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace pelmora
{
// A filled shape as the software renderer covers it (the levels of its
// EdgeTable), kept as runs of pixels of one level per row. Building an edge
// table costs far more than blending the pixels it covers; a shape kept like
// this is drawn again and again, at any whole-pixel offset, for the blending
// alone, with the renderer's own arithmetic.
class CoverageRuns
{
public:
    // A level is the multiplier the renderer's solid fill applies to the colour:
    // 1..255 for a partly covered pixel (the edge table's level, or one more in a
    // run of them, as PixelARGB::multiplyAlpha does), 256 where it is covered.
    struct Run
    {
        int x, width, level;
    };

    static constexpr int full = 256;

    CoverageRuns() = default;

    // The path's coverage with the path transformed (non-zero winding, as juce::Path fills).
    CoverageRuns (const juce::Path& path, const juce::AffineTransform& transform);

    // The runs of this shape on the pixels `cover` does not cover fully.
    CoverageRuns without (const CoverageRuns& cover) const;

    bool isEmpty() const noexcept { return runs.empty(); }

    // The pixels the runs touch, at no offset.
    juce::Rectangle<int> getBounds() const noexcept { return bounds; }

    // Blends the colour at each run's level into an RGB picture, with the shape
    // moved by offset, within clip. Pixels covered by an opaque colour are set.
    void blendInto (juce::Image::BitmapData& pixels, juce::Point<int> offset, juce::Rectangle<int> clip,
                    const pixelBlend::OverlayLevels& colour) const noexcept;

    // The levels of row y (at no offset), left to right.
    const Run* rowBegin (int y) const noexcept { return runs.data() + rowStarts[(size_t) (y - bounds.getY())]; }
    const Run* rowEnd (int y) const noexcept { return runs.data() + rowStarts[(size_t) (y - bounds.getY()) + 1]; }

private:
    class Collector;

    juce::Rectangle<int> bounds;
    std::vector<Run> runs;
    std::vector<std::uint32_t> rowStarts; // for each row of bounds, its first run; one more at the end
};
} // namespace pelmora
