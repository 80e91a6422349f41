#pragma once

#include "stage/model/StageFrame.h"
#include "stage/raster/Canvas.h"
#include "stage/raster/TintedMask.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace pelmora
{
// The haze drifting through the light in two bands: a high one drifting to the
// right behind the DJ, a low one drifting to the left through the crowd. Each
// band is a soft texture, tiled across the view and drawn as a mask in the
// light colour.
namespace haze
{
inline constexpr int numLayers = 2;
inline constexpr int highBand = 0, lowBand = 1; // the layers' indices
inline constexpr int textureWidth = 640;
inline constexpr int textureHeight = 200;

// The two soft, horizontally tileable textures (ARGB, white with varying alpha).
// They come from a fixed seed, so they are the same pictures every time.
std::array<juce::Image, numLayers> makeTextures();

// The textures stretched for a view of the given size, single-channel: each a
// band of its share of the view's height, a little wider than the view.
std::array<juce::Image, numLayers> makeLayers (const std::array<juce::Image, numLayers>& textures, int width, int height);

// Where a band of the given width is drawn in a frame (its first tile's left
// edge and its top, in whole pixels) and in what colour.
struct Placement
{
    juce::Colour colour;
    int x = 0, y = 0;

    bool operator== (const Placement&) const = default;
};

Placement placementOf (const StageFrame& frame, int layer, int layerWidth);

// The band, tiled across the canvas.
void draw (Canvas& canvas, TintedMask& layer, const Placement& placement);

// Everything a band of the given height covers in a view of the given width.
juce::Rectangle<int> bandArea (const Placement& placement, int layerHeight, int viewWidth);
} // namespace haze
} // namespace pelmora
