#include "TintedMask.h"

namespace pelmora
{
TintedMask::TintedMask (const juce::Image& singleChannelMask)
    : mask (singleChannelMask.convertedToFormat (juce::Image::SingleChannel))
{
}

void TintedMask::draw (Canvas& canvas, juce::Colour colour, int x, int y)
{
    if (! mask.isValid() || colour.getAlpha() == 0)
        return;

    auto& pixels = canvas.pixels;
    jassert (pixels.pixelFormat == juce::Image::RGB && pixels.pixelStride == 3);

    const auto premultiplied = colour.getPixelARGB();
    colourRow.fill (premultiplied, mask.getWidth());

    const auto placed = mask.getBounds() + juce::Point<int> (x, y);
    const juce::Rectangle<int> picture (pixels.width, pixels.height);

    for (const auto& r : canvas.region)
    {
        const auto area = r.getIntersection (placed).getIntersection (picture);
        for (int row = area.getY(); row < area.getBottom(); ++row)
            pixelBlend::tintRow (pixels.getPixelPointer (area.getX(), row),
                                 mask.row (row - y) + (area.getX() - x) * 3,
                                 colourRow.data(), premultiplied.getAlpha(), area.getWidth() * 3);
    }
}
} // namespace pelmora
