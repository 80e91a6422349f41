// The stage's row loops run compiled for AVX2 where the processor has it; they
// must give exactly the bytes of the baseline loops, at any length (the vector
// loops and their leftovers) and any alignment.
#include "stage/raster/PixelBlend.h"
#include "stage/raster/PixelRowsAvx2.h"
#include "stage/raster/PixelRowsKernel.h"
#include "vocabulary/VectorPath.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <vector>

namespace pelmora
{
namespace
{
std::vector<std::uint8_t> randomBytes (juce::Random& random, size_t n)
{
    std::vector<std::uint8_t> bytes (n);
    for (auto& b : bytes)
        b = (std::uint8_t) random.nextInt (256);
    return bytes;
}

// A premultiplied colour row: no channel above the alpha.
std::vector<std::uint8_t> colourBytes (juce::Random& random, size_t n, int alpha)
{
    std::vector<std::uint8_t> bytes (n);
    for (auto& b : bytes)
        b = (std::uint8_t) random.nextInt (alpha + 1);
    return bytes;
}

#if PELMORA_AVX2
TEST (PixelRows, TheAvx2LoopsGiveTheBaselineBytes)
{
    if (fastestVectorPath() != VectorPath::avx2)
        GTEST_SKIP() << "no AVX2 on this processor";

    juce::Random random (20261214);
    for (const int n : { 0, 1, 3, 31, 32, 33, 95, 97, 1000, 3228 })
        for (const int offset : { 0, 1, 7 })
        {
            const int alpha = random.nextInt (256);
            const auto picture = randomBytes (random, (size_t) (n + offset));
            const auto mask = randomBytes (random, (size_t) (n + offset));
            const auto colour = colourBytes (random, (size_t) (n + offset), alpha);

            auto baseline = picture, avx2 = picture;
            pixelBlend::tintRowKernel (baseline.data() + offset, mask.data() + offset, colour.data() + offset, alpha, n);
            pixelBlend::tintRowAvx2 (avx2.data() + offset, mask.data() + offset, colour.data() + offset, alpha, n);
            EXPECT_EQ (baseline, avx2) << "tint, " << n << " bytes from " << offset;

            const int flashAlpha = random.nextInt (256);
            const int flashLevel = random.nextInt (flashAlpha + 1);
            baseline = picture;
            avx2 = picture;
            pixelBlend::flashAndDarkenRowKernel (baseline.data() + offset, mask.data() + offset, flashLevel, flashAlpha, n);
            pixelBlend::flashAndDarkenRowAvx2 (avx2.data() + offset, mask.data() + offset, flashLevel, flashAlpha, n);
            EXPECT_EQ (baseline, avx2) << "flash, " << n << " bytes from " << offset;
        }
}
#endif

// The loops against the renderer itself: an ARGB image of the colour, scaled by
// the mask, drawn over an RGB picture.
TEST (PixelRows, TintRowIsTheRenderersDrawingOfTheTintedMask)
{
    juce::Random random (7);
    constexpr int width = 101;
    const auto colour = juce::Colour (0xc0ff8a2a);
    juce::Image picture (juce::Image::RGB, width, 1, false, juce::SoftwareImageType());
    juce::Image tinted (juce::Image::ARGB, width, 1, true, juce::SoftwareImageType());
    std::vector<std::uint8_t> mask ((size_t) width * 3), colourRow ((size_t) width * 3);
    for (int x = 0; x < width; ++x)
    {
        const auto level = (std::uint8_t) random.nextInt (256);
        mask[(size_t) x * 3] = mask[(size_t) x * 3 + 1] = mask[(size_t) x * 3 + 2] = level;
        auto pixel = colour.getPixelARGB();
        pixel.multiplyAlpha ((int) level);
        const juce::Image::BitmapData tintedPixels (tinted, juce::Image::BitmapData::writeOnly);
        *reinterpret_cast<juce::PixelARGB*> (tintedPixels.getPixelPointer (x, 0)) = pixel;
        picture.setPixelAt (x, 0, juce::Colour ((juce::uint32) random.nextInt()).withAlpha (1.0f));
    }
    pixelBlend::ColourRow row;
    row.fill (colour.getPixelARGB(), width);

    auto expected = picture.createCopy();
    {
        juce::Graphics g (expected);
        g.drawImageAt (tinted, 0, 0);
    }
    {
        juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
        pixelBlend::tintRow (pixels.getLinePointer (0), mask.data(), row.data(), colour.getPixelARGB().getAlpha(), width * 3);
    }
    for (int x = 0; x < width; ++x)
        EXPECT_EQ (picture.getPixelAt (x, 0), expected.getPixelAt (x, 0)) << x;
}
} // namespace
} // namespace pelmora
