#include "TintedMask.h"

#include <array>

namespace pelmora
{
TintedMask::TintedMask (juce::Image singleChannelMask)
    : mask (singleChannelMask.convertedToFormat (juce::Image::SingleChannel))
{
}

const juce::Image& TintedMask::tintedIn (juce::Colour opaqueColour)
{
    if (tinted.isValid() && opaqueColour == tint)
        return tinted;

    if (! tinted.isValid())
        tinted = juce::Image (juce::Image::ARGB, mask.getWidth(), mask.getHeight(), false);
    tint = opaqueColour;

    // Premultiplied colour for every mask level.
    std::array<juce::PixelARGB, 256> levels;
    for (size_t m = 0; m < levels.size(); ++m)
    {
        levels[m] = opaqueColour.getPixelARGB();
        levels[m].multiplyAlpha ((int) m);
    }

    const juce::Image::BitmapData source (mask, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (tinted, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < source.height; ++y)
    {
        const auto* in = source.getLinePointer (y);
        auto* out = reinterpret_cast<juce::PixelARGB*> (target.getLinePointer (y));
        for (int x = 0; x < source.width; ++x)
            out[x] = levels[in[x * source.pixelStride]];
    }
    return tinted;
}

void TintedMask::draw (juce::Graphics& g, juce::Colour colour, int x, int y)
{
    if (! mask.isValid() || colour.getAlpha() == 0)
        return;

    g.setOpacity (1.0f);
    g.drawImageAt (tintedIn (colour), x, y);
}
} // namespace pelmora
