#include "LayerPicture.h"

#include "PixelBlend.h"

namespace pelmora
{
LayerPicture::LayerPicture (const juce::Image& premultiplied, juce::Point<int> topLeft)
    : bounds (premultiplied.getBounds() + topLeft)
{
    jassert (premultiplied.getFormat() == juce::Image::ARGB);
    const auto bytesPerRow = (size_t) bounds.getWidth() * 3;
    colours.resize (bytesPerRow * (size_t) bounds.getHeight());
    alphas.resize (colours.size());

    const juce::Image::BitmapData data (premultiplied, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < bounds.getHeight(); ++y)
        for (int x = 0; x < bounds.getWidth(); ++x)
        {
            const auto pixel = *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            const auto at = (size_t) y * bytesPerRow + (size_t) x * 3;
            colours[at + juce::PixelRGB::indexR] = pixel.getRed();
            colours[at + juce::PixelRGB::indexG] = pixel.getGreen();
            colours[at + juce::PixelRGB::indexB] = pixel.getBlue();
            alphas[at] = alphas[at + 1] = alphas[at + 2] = pixel.getAlpha();
        }
}

void LayerPicture::draw (Canvas& canvas) const noexcept
{
    auto& pixels = canvas.pixels;
    jassert (pixels.pixelFormat == juce::Image::RGB && pixels.pixelStride == 3);
    const auto bytesPerRow = (size_t) bounds.getWidth() * 3;
    for (const auto& r : canvas.region)
    {
        const auto area = r.getIntersection (bounds).getIntersection ({ pixels.width, pixels.height });
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const auto at = (size_t) (y - bounds.getY()) * bytesPerRow + (size_t) (area.getX() - bounds.getX()) * 3;
            pixelBlend::overlayRow (pixels.getPixelPointer (area.getX(), y), colours.data() + at, alphas.data() + at,
                                    area.getWidth() * 3);
        }
    }
}
} // namespace pelmora
