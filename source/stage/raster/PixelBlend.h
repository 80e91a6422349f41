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
// A premultiplied colour laid over RGB pixels: what PixelRGB::blend does (red
// and blue side by side in one word, green alone), with the colour's words
// worked out once rather than for every pixel. What lies below keeps
// (256 - alpha) / 256; a premultiplied channel never exceeds its alpha, so no
// channel's sum exceeds 255 and the renderer's clamp never acts.
class Overlay
{
public:
    explicit Overlay (juce::PixelARGB premultiplied) noexcept
        : colour (premultiplied),
          redAndBlue (((std::uint32_t) premultiplied.getRed() << 16) | premultiplied.getBlue()),
          green (premultiplied.getGreen()),
          keep (256u - premultiplied.getAlpha())
    {
    }

    // The colour at a coverage level, as the renderer scales it (PixelARGB::multiplyAlpha).
    Overlay scaledBy (int level) const noexcept
    {
        auto scaled = colour;
        scaled.multiplyAlpha (level);
        return Overlay (scaled);
    }

    // One RGB pixel, as bytes.
    void over (std::uint8_t* pixel) const noexcept { blend (pixel, redAndBlue, green, keep); }

    // One pixel: blended, or replaced when the colour is opaque (an opaque
    // colour keeps 1/256 of a channel below, which rounds away).
    void overOne (std::uint8_t* pixel) const noexcept
    {
        if (keep <= 1)
            set (pixel, redAndBlue, green);
        else
            blend (pixel, redAndBlue, green, keep);
    }

    // n pixels in a row: blended, or replaced when the colour is opaque.
    void overRun (std::uint8_t* pixel, int n) const noexcept
    {
        // copies, as writing bytes could change any member for all the compiler knows
        const auto rb = redAndBlue, g = green, k = keep;
        if (k <= 1)
            for (; --n >= 0; pixel += 3)
                set (pixel, rb, g);
        else
            for (; --n >= 0; pixel += 3)
                blend (pixel, rb, g, k);
    }

private:
    // Red and blue side by side in one word, as the renderer blends them.
    static void blend (std::uint8_t* pixel, std::uint32_t rb, std::uint32_t g, unsigned k) noexcept
    {
        using juce::PixelRGB;
        const auto below = ((std::uint32_t) pixel[PixelRGB::indexR] << 16) | pixel[PixelRGB::indexB];
        const auto out = rb + (((below * k) >> 8) & 0x00ff00ffu);
        pixel[PixelRGB::indexR] = (std::uint8_t) (out >> 16);
        pixel[PixelRGB::indexB] = (std::uint8_t) out;
        pixel[PixelRGB::indexG] = (std::uint8_t) (g + ((pixel[PixelRGB::indexG] * k) >> 8));
    }

    static void set (std::uint8_t* pixel, std::uint32_t rb, std::uint32_t g) noexcept
    {
        using juce::PixelRGB;
        pixel[PixelRGB::indexR] = (std::uint8_t) (rb >> 16);
        pixel[PixelRGB::indexG] = (std::uint8_t) g;
        pixel[PixelRGB::indexB] = (std::uint8_t) rb;
    }

    juce::PixelARGB colour;
    std::uint32_t redAndBlue, green;
    unsigned keep;
};

// A colour at every coverage level a run of CoverageRuns can have (1..255
// scaled as the renderer scales it, 256 the colour itself), worked out once for
// the many runs of a frame.
class OverlayLevels
{
public:
    explicit OverlayLevels (juce::PixelARGB premultiplied)
    {
        const Overlay whole (premultiplied);
        levels.reserve (257);
        for (int level = 0; level < 256; ++level)
            levels.push_back (whole.scaledBy (level));
        levels.push_back (whole);
    }

    const Overlay& at (int level) const noexcept { return levels[(size_t) level]; }

private:
    std::vector<Overlay> levels;
};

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

// For n bytes: a premultiplied picture's colour bytes laid over the picture,
// each with the alpha of its pixel.
void overlayRow (std::uint8_t* picture, const std::uint8_t* colour, const std::uint8_t* alpha, int n) noexcept;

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
