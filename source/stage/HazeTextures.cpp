#include "HazeTextures.h"

namespace pelmora
{
namespace
{
constexpr juce::int64 hazeSeed = 77;
constexpr int blobsPerTexture = 70;
constexpr float maxExtraRadius[2] = { 120.0f, 80.0f };

// A flattened soft blob, drawn once per tile position so the texture wraps without a seam.
void drawBlob (juce::Graphics& g, float cx, float cy, float radius, float alpha)
{
    const auto w = (float) haze::textureWidth;
    for (const float offset : { -w, 0.0f, w })
    {
        const float x = cx + offset;
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (alpha), x, cy,
                                                 juce::Colours::white.withAlpha (0.0f), x + radius, cy, true));
        g.fillEllipse (x - radius, cy - 0.55f * radius, 2.0f * radius, 1.1f * radius);
    }
}

juce::Image makeTexture (juce::Random& random, int index)
{
    juce::Image image (juce::Image::ARGB, haze::textureWidth, haze::textureHeight, true);
    juce::Graphics g (image);

    for (int i = 0; i < blobsPerTexture; ++i)
    {
        // four draws per blob, in this order
        const float cx = random.nextFloat() * (float) haze::textureWidth;
        const float cy = (random.nextFloat() * 0.6f + 0.25f) * (float) haze::textureHeight;
        const float radius = random.nextFloat() * maxExtraRadius[index] + 30.0f;
        const float alpha = random.nextFloat() * 0.08f + 0.04f;
        drawBlob (g, cx, cy, radius, alpha);
    }
    return image;
}
} // namespace

std::array<juce::Image, 2> makeHazeTextures()
{
    juce::Random random (hazeSeed);
    auto first = makeTexture (random, 0);
    auto second = makeTexture (random, 1);
    return { first, second };
}
} // namespace pelmora
