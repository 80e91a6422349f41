#pragma once

#include "Canvas.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pelmora
{
// A figure lit from behind: its outline filled a few times, shifted, in
// see-through rim colours, and then once more, in place, by its opaque body.
// Filling those paths one after another in the renderer blends every rim over
// the whole figure, though the body hides all of it but a thin edge. This
// takes the renderer's own coverage of each pass (an EdgeTable each) and blends
// each pixel once, with the renderer's arithmetic: the same pixels come out,
// and a pixel inside the body costs one write.
class Silhouette
{
public:
    struct Rim
    {
        juce::Point<float> offset;
        juce::Colour colour;
    };

    static constexpr int maxRims = 3;

    // Draws the rims (at most maxRims, in order) and then the body, limited to
    // limit and to the canvas's region. The coverage of the last outline drawn
    // is kept: drawn again in the same place (a figure standing still, redrawn
    // under something else that moved), it is only blended.
    void draw (Canvas& canvas, const juce::Path& outline, std::initializer_list<Rim> rims,
               juce::Colour body, juce::Rectangle<int> limit);

private:
    // One pass's coverage over the drawing area, as the multiplier (0..256) the
    // renderer's solid fill applies to the colour at each pixel, with the span
    // of each row it touched. Filled by EdgeTable::iterate.
    class Coverage
    {
    public:
        void take (const juce::EdgeTable& table);
        void clear() noexcept;

        juce::Rectangle<int> getArea() const noexcept { return area; }
        // Row y's multipliers, from the left edge of the area.
        const std::uint16_t* row (int y) const noexcept { return levels.data() + offsetOf (area.getX(), y); }
        // The pixels row y's runs cover, from the first to the end of the last.
        juce::Range<int> span (int y) const noexcept { return spans[(size_t) (y - area.getY())]; }

        // EdgeTable::iterate's callback; the runs of a row come left to right.
        // A single partly covered pixel blends the colour scaled by its level, a
        // run of them by level + 1 (PixelARGB::multiplyAlpha), a covered one all of it.
        void setEdgeTableYPos (int y) noexcept;
        void handleEdgeTablePixel (int x, int alphaLevel) noexcept { set (x, 1, (std::uint16_t) alphaLevel); }
        void handleEdgeTablePixelFull (int x) noexcept { set (x, 1, 256); }
        void handleEdgeTableLine (int x, int width, int alphaLevel) noexcept { set (x, width, (std::uint16_t) (alphaLevel + 1)); }
        void handleEdgeTableLineFull (int x, int width) noexcept { set (x, width, 256); }

    private:
        std::ptrdiff_t offsetOf (int x, int y) const noexcept
        {
            return (std::ptrdiff_t) (y - area.getY()) * area.getWidth() + (x - area.getX());
        }

        void set (int x, int width, std::uint16_t level) noexcept
        {
            std::fill_n (currentRow + (x - area.getX()), width, level);
            if (currentSpan->isEmpty())
                *currentSpan = { x, x + width };
            else
                currentSpan->setEnd (x + width);
        }

        juce::Rectangle<int> area;
        std::vector<std::uint16_t> levels;
        std::vector<juce::Range<int>> spans;
        std::uint16_t* currentRow = nullptr;
        juce::Range<int>* currentSpan = nullptr;
    };

    void composite (juce::Image::BitmapData& pixels, juce::Rectangle<int> part, int numRims,
                    const std::array<juce::PixelARGB, maxRims>& rimColours, juce::PixelARGB body);

    // Whether the passes hold the coverage of this outline with these rim offsets over this area.
    bool holds (const juce::Path& outline, std::initializer_list<Rim> rims, juce::Rectangle<int> area) const;
    void cover (const juce::Path& outline, std::initializer_list<Rim> rims, juce::Rectangle<int> area);

    std::array<Coverage, maxRims + 1> passes; // the rims, then the body
    juce::Path coveredOutline;                // what they hold
    std::vector<juce::Point<float>> coveredOffsets;
    juce::Rectangle<int> coveredArea;
};
} // namespace pelmora
