#include "Haze.h"

#include <cmath>

namespace pelmora::haze
{
namespace
{
constexpr juce::int64 hazeSeed = 77;
constexpr int blobsPerTexture = 70;
constexpr float maxExtraRadius[numLayers] = { 120.0f, 80.0f };
constexpr float heightShare[numLayers] = { 0.62f, 0.55f };
constexpr float topShare[numLayers] = { 0.16f, 0.48f };
constexpr double driftSpeed[numLayers] = { 9.0, -14.0 }; // pixels of the view a second at no energy, to the right

// A flattened soft blob, drawn once per tile position so the texture wraps without a seam.
void drawBlob (juce::Graphics& g, float cx, float cy, float radius, float alpha)
{
    const auto w = (float) textureWidth;
    for (const float offset : { -w, 0.0f, w })
    {
        const float x = cx + offset;
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (alpha), x, cy,
                                                 juce::Colours::white.withAlpha (0.0f), x + radius, cy, true));
        g.fillEllipse (x - radius, cy - 0.55f * radius, 2.0f * radius, 1.1f * radius);
    }
}

juce::Image makeTexture (juce::Random& random, int layer)
{
    juce::Image image (juce::Image::ARGB, textureWidth, textureHeight, true);
    juce::Graphics g (image);

    for (int i = 0; i < blobsPerTexture; ++i)
    {
        // four draws per blob, in this order
        const float cx = random.nextFloat() * (float) textureWidth;
        const float cy = (random.nextFloat() * 0.6f + 0.25f) * (float) textureHeight;
        const float radius = random.nextFloat() * maxExtraRadius[layer] + 30.0f;
        const float alpha = random.nextFloat() * 0.08f + 0.04f;
        drawBlob (g, cx, cy, radius, alpha);
    }
    return image;
}

float alphaOf (const StageFrame& f, int layer)
{
    return layer == 0 ? 0.3f * f.energy + 0.3f : 0.25f * f.energy + 0.22f;
}
} // namespace

std::array<juce::Image, numLayers> makeTextures()
{
    juce::Random random (hazeSeed);
    auto first = makeTexture (random, 0);
    auto second = makeTexture (random, 1);
    return { first, second };
}

std::array<juce::Image, numLayers> makeLayers (const std::array<juce::Image, numLayers>& textures, int width, int height)
{
    std::array<juce::Image, numLayers> layers;
    for (size_t layer = 0; layer < layers.size(); ++layer)
    {
        const int layerWidth = (int) (1.1f * (float) width) + 1;
        const int layerHeight = std::max ((int) (heightShare[layer] * (float) height), 1);
        layers[layer] = textures[layer].rescaled (layerWidth, layerHeight, juce::Graphics::mediumResamplingQuality).convertedToFormat (juce::Image::SingleChannel);
    }
    return layers;
}

Placement placementOf (const StageFrame& f, int layer, int layerWidth)
{
    // Whole-pixel drift, so the tiles are blitted without resampling.
    const double speed = driftSpeed[layer] * (double) f.scale;
    const int offset = layerWidth > 0 ? (int) std::fmod (speed * f.time * ((double) f.energy + 0.6), (double) layerWidth) : 0;

    Placement placement;
    placement.x = offset <= 0 ? offset : offset - layerWidth;
    placement.y = juce::roundToInt (topShare[layer] * f.height);
    placement.colour = f.primary.interpolatedWith (juce::Colours::white, 0.55f).withAlpha (juce::jlimit (0.0f, 1.0f, alphaOf (f, layer)));
    return placement;
}

void draw (Canvas& canvas, TintedMask& layer, const Placement& placement)
{
    if (! layer.isValid())
        return;

    const int iw = layer.getWidth();
    for (int x = placement.x, right = canvas.pixels.width; x < right; x += iw)
        layer.draw (canvas, placement.colour, x, placement.y);
}

juce::Rectangle<int> bandArea (const Placement& placement, int layerHeight, int viewWidth)
{
    return { 0, placement.y, viewWidth, layerHeight };
}
} // namespace pelmora::haze
