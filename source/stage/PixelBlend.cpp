#include "PixelBlend.h"

#include <algorithm>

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

// The tinted image's pixel is the colour times (mask + 1) / 256 in every channel
// (PixelARGB::multiplyAlpha); an opaque blend of it keeps (256 - its alpha) / 256
// of what lies below (PixelRGB::blend). Every product fits in 16 bits, and as a
// premultiplied channel never exceeds its alpha, no sum exceeds 255: the
// renderer's clamp never acts, so these loops leave it out.
void tintRow (Byte* picture, const Byte* mask, const Byte* colour, int colourAlpha, int n) noexcept
{
    const auto alpha = (Word) colourAlpha;
    for (int i = 0; i < n; ++i)
    {
        const auto level = (Word) (mask[i] + 1);
        const auto source = (Word) ((Word) (colour[i] * level) >> 8);
        const auto sourceAlpha = (Word) ((Word) (alpha * level) >> 8);
        const auto kept = (Word) ((Word) (picture[i] * (Word) (256 - sourceAlpha)) >> 8);
        picture[i] = (Byte) (source + kept);
    }
}

void flashAndDarkenRow (Byte* picture, const Byte* vignette, int flashLevel, int flashAlpha, int n) noexcept
{
    const auto flash = (Word) flashLevel;
    const auto keptBelowFlash = (Word) (256 - flashAlpha);
    for (int i = 0; i < n; ++i)
    {
        const auto flashed = (Word) (flash + (Word) ((Word) (picture[i] * keptBelowFlash) >> 8));
        picture[i] = (Byte) ((Word) (flashed * (Word) (256 - vignette[i])) >> 8);
    }
}
} // namespace pixelBlend
} // namespace pelmora
