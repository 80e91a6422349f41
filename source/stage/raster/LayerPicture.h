#pragma once

#include "Canvas.h"

#include <cstdint>
#include <vector>

namespace pelmora
{
// A picture that does not change, drawn over the frame as the renderer would
// draw it as an ARGB image (premultiplied), a row of bytes at a time.
class LayerPicture
{
public:
    LayerPicture() = default;
    LayerPicture (const juce::Image& premultiplied, juce::Point<int> topLeft);

    juce::Rectangle<int> getBounds() const noexcept { return bounds; }

    // Lays the picture over the canvas's region.
    void draw (Canvas& canvas) const noexcept;

private:
    juce::Rectangle<int> bounds;
    std::vector<std::uint8_t> colours, alphas; // per byte of each row, as SpreadMask
};
} // namespace pelmora
