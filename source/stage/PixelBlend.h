#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace pelmora
{
// The stage composes its large see-through layers (light spill, haze, clap
// flash, vignette) into its RGB frame picture itself: the framework's software
// renderer blends an image one pixel at a time, which for a handful of layers
// the size of the view is most of a frame's work. These loops do the same
// arithmetic as the renderer (the same pixels come out) on whole rows of bytes,
// which the compiler turns into vector instructions.

// A mask, 0..255 per pixel, stored once for each of a pixel's three colour bytes
// so that its rows line up byte for byte with the rows of an RGB picture.
class SpreadMask
{
public:
    SpreadMask() = default;

    // The single channel of a SingleChannel image, or the alpha of an ARGB one.
    explicit SpreadMask (const juce::Image& image);

    bool isValid() const noexcept { return width > 0 && height > 0; }
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    juce::Rectangle<int> getBounds() const noexcept { return { width, height }; }

    const std::uint8_t* row (int y) const noexcept { return bytes.data() + (size_t) y * (size_t) width * 3; }

private:
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
};

namespace pixelBlend
{
// One premultiplied colour repeated along a row, in the byte order of an RGB pixel.
class ColourRow
{
public:
    void fill (juce::PixelARGB premultiplied, int pixels);
    const std::uint8_t* data() const noexcept { return bytes.data(); }

private:
    std::vector<std::uint8_t> bytes;
};

// For n bytes: the colour (a premultiplied ColourRow of alpha colourAlpha) scaled
// by the mask, laid over the picture, as the renderer draws an ARGB image of that
// colour multiplied by the mask.
void tintRow (std::uint8_t* picture, const std::uint8_t* mask, const std::uint8_t* colour, int colourAlpha, int n) noexcept;

// Fills a rectangle of any fractional position and size in a colour, within the
// clip, as the renderer's fillRect does (its partly covered edges and corners too).
void fillRect (juce::Image::BitmapData& pixels, juce::Rectangle<float> area, juce::PixelARGB premultiplied,
               const juce::RectangleList<int>& clip) noexcept;

// Copies an RGB picture of the same size within the clip.
void copyPicture (juce::Image::BitmapData& pixels, const juce::Image::BitmapData& picture,
                  const juce::RectangleList<int>& clip) noexcept;

// For n bytes: a uniform premultiplied grey flash (each channel flashLevel, at
// most its alpha flashAlpha) laid over the picture, then the black of the
// vignette mask over that; no flash is a flash of level and alpha 0.
void flashAndDarkenRow (std::uint8_t* picture, const std::uint8_t* vignette, int flashLevel, int flashAlpha, int n) noexcept;
} // namespace pixelBlend
} // namespace pelmora
