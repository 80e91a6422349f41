#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace pelmora
{
namespace haze
{
inline constexpr int textureWidth = 640;
inline constexpr int textureHeight = 200;
} // namespace haze

// The two soft, horizontally tileable haze textures (ARGB, white with varying alpha).
// They come from a fixed seed, so they are the same picture every time.
std::array<juce::Image, 2> makeHazeTextures();
} // namespace pelmora
