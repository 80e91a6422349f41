#include "PixelBlend.h"

#include "PixelRowsAvx2.h"
#include "PixelRowsKernel.h"
#include "vocabulary/VectorPath.h"

#include <algorithm>
#include <cstring>

namespace pelmora
{
namespace
{
using Byte = std::uint8_t;
using Word = std::uint16_t;

const Byte* maskLevelOf (const juce::Image::BitmapData& data, int x, int y, bool alphaOfARGB)
{
    const auto* pixel = data.getPixelPointer (x, y);
    return alphaOfARGB ? pixel + juce::PixelARGB::indexA : pixel;
}
} // namespace

SpreadMask::SpreadMask (const juce::Image& image)
    : width (image.getWidth()), height (image.getHeight())
{
    jassert (image.getFormat() == juce::Image::SingleChannel || image.getFormat() == juce::Image::ARGB);
    const bool alphaOfARGB = image.getFormat() == juce::Image::ARGB;

    bytes.resize ((size_t) width * (size_t) height * 3);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
    {
        auto* out = bytes.data() + (size_t) y * (size_t) width * 3;
        for (int x = 0; x < width; ++x, out += 3)
            out[0] = out[1] = out[2] = *maskLevelOf (data, x, y, alphaOfARGB);
    }
}

namespace pixelBlend
{
void ColourRow::fill (juce::PixelARGB premultiplied, int pixels)
{
    bytes.resize ((size_t) std::max (pixels, 0) * 3);
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        bytes[i + juce::PixelRGB::indexR] = premultiplied.getRed();
        bytes[i + juce::PixelRGB::indexG] = premultiplied.getGreen();
        bytes[i + juce::PixelRGB::indexB] = premultiplied.getBlue();
    }
}

namespace
{
// The renderer's solid fill of an RGB picture (EdgeTableFillers::SolidColour),
// its calls one for one, blending with Overlay.
class SolidFill
{
public:
    SolidFill (juce::Image::BitmapData& data, juce::PixelARGB premultiplied) : pixels (data), colour (premultiplied) {}

    void setEdgeTableYPos (int y) noexcept { line = pixels.getLinePointer (y); }
    void handleEdgeTablePixel (int x, int level) const noexcept { colour.scaledBy (level).over (line + 3 * x); }
    void handleEdgeTableLine (int x, int width, int level) const noexcept { colour.scaledBy (level).overRun (line + 3 * x, width); }

    void handleEdgeTableRectangle (int x, int y, int width, int height, int level) noexcept
    {
        const auto scaled = colour.scaledBy (level);
        for (; --height >= 0; ++y)
            scaled.overRun (pixels.getLinePointer (y) + 3 * x, width);
    }

    void handleEdgeTableRectangleFull (int x, int y, int width, int height) noexcept
    {
        for (; --height >= 0; ++y)
            colour.overRun (pixels.getLinePointer (y) + 3 * x, width);
    }

private:
    juce::Image::BitmapData& pixels;
    const Overlay colour;
    Byte* line = nullptr;
};
} // namespace

void fillRect (juce::Image::BitmapData& pixels, juce::Rectangle<float> area, juce::PixelARGB premultiplied,
               const juce::RectangleList<int>& clip) noexcept
{
    // the renderer's own rasterising and filling, clipped as its rectangle-list clip does
    jassert (pixels.pixelFormat == juce::Image::RGB && pixels.pixelStride == 3);
    const juce::RenderingHelpers::FloatRectangleRasterisingInfo f (area);
    SolidFill r (pixels, premultiplied);
    const juce::Rectangle<int> picture (pixels.width, pixels.height);

    for (const auto& i : clip)
    {
        const auto c = i.getIntersection (picture);
        const int clipLeft = c.getX(), clipRight = c.getRight(), clipTop = c.getY(), clipBottom = c.getBottom();
        if (! (f.totalBottom > clipTop && f.totalTop < clipBottom && f.totalRight > clipLeft && f.totalLeft < clipRight))
            continue;

        if (f.isOnePixelWide())
        {
            if (f.topAlpha != 0 && f.totalTop >= clipTop)
            {
                r.setEdgeTableYPos (f.totalTop);
                r.handleEdgeTablePixel (f.left, f.topAlpha);
            }
            const int y1 = std::max (clipTop, f.top), y2 = std::min (f.bottom, clipBottom);
            if (y2 > y1)
                r.handleEdgeTableRectangleFull (f.left, y1, 1, y2 - y1);
            if (f.bottomAlpha != 0 && f.bottom < clipBottom)
            {
                r.setEdgeTableYPos (f.bottom);
                r.handleEdgeTablePixel (f.left, f.bottomAlpha);
            }
            continue;
        }

        const int clippedLeft = std::max (f.left, clipLeft);
        const int clippedWidth = std::min (f.right, clipRight) - clippedLeft;
        const bool doLeftAlpha = f.leftAlpha != 0 && f.totalLeft >= clipLeft;
        const bool doRightAlpha = f.rightAlpha != 0 && f.right < clipRight;

        if (f.topAlpha != 0 && f.totalTop >= clipTop)
        {
            r.setEdgeTableYPos (f.totalTop);
            if (doLeftAlpha) r.handleEdgeTablePixel (f.totalLeft, f.getTopLeftCornerAlpha());
            if (clippedWidth > 0) r.handleEdgeTableLine (clippedLeft, clippedWidth, f.topAlpha);
            if (doRightAlpha) r.handleEdgeTablePixel (f.right, f.getTopRightCornerAlpha());
        }

        const int y1 = std::max (clipTop, f.top), y2 = std::min (f.bottom, clipBottom);
        if (y2 > y1)
        {
            if (doLeftAlpha) r.handleEdgeTableRectangle (f.totalLeft, y1, 1, y2 - y1, f.leftAlpha);
            if (clippedWidth > 0) r.handleEdgeTableRectangleFull (clippedLeft, y1, clippedWidth, y2 - y1);
            if (doRightAlpha) r.handleEdgeTableRectangle (f.right, y1, 1, y2 - y1, f.rightAlpha);
        }

        if (f.bottomAlpha != 0 && f.bottom < clipBottom)
        {
            r.setEdgeTableYPos (f.bottom);
            if (doLeftAlpha) r.handleEdgeTablePixel (f.totalLeft, f.getBottomLeftCornerAlpha());
            if (clippedWidth > 0) r.handleEdgeTableLine (clippedLeft, clippedWidth, f.bottomAlpha);
            if (doRightAlpha) r.handleEdgeTablePixel (f.right, f.getBottomRightCornerAlpha());
        }
    }
}

void copyPicture (juce::Image::BitmapData& pixels, const juce::Image::BitmapData& picture,
                  const juce::RectangleList<int>& clip) noexcept
{
    jassert (picture.pixelFormat == pixels.pixelFormat && picture.pixelStride == pixels.pixelStride);
    const juce::Rectangle<int> both (std::min (pixels.width, picture.width), std::min (pixels.height, picture.height));
    for (const auto& r : clip)
    {
        const auto area = r.getIntersection (both);
        for (int y = area.getY(); y < area.getBottom(); ++y)
            std::memcpy (pixels.getPixelPointer (area.getX(), y), picture.getPixelPointer (area.getX(), y),
                         (size_t) (area.getWidth() * pixels.pixelStride));
    }
}

void tintRow (Byte* picture, const Byte* mask, const Byte* colour, int colourAlpha, int n) noexcept
{
#if PELMORA_AVX2
    if (fastestVectorPath() == VectorPath::avx2)
        return tintRowAvx2 (picture, mask, colour, colourAlpha, n);
#endif
    tintRowKernel (picture, mask, colour, colourAlpha, n);
}

void overlayRow (Byte* picture, const Byte* colour, const Byte* alpha, int n) noexcept
{
#if PELMORA_AVX2
    if (fastestVectorPath() == VectorPath::avx2)
        return overlayRowAvx2 (picture, colour, alpha, n);
#endif
    overlayRowKernel (picture, colour, alpha, n);
}

void flashAndDarkenRow (Byte* picture, const Byte* vignette, int flashLevel, int flashAlpha, int n) noexcept
{
#if PELMORA_AVX2
    if (fastestVectorPath() == VectorPath::avx2)
        return flashAndDarkenRowAvx2 (picture, vignette, flashLevel, flashAlpha, n);
#endif
    flashAndDarkenRowKernel (picture, vignette, flashLevel, flashAlpha, n);
}
} // namespace pixelBlend
} // namespace pelmora
