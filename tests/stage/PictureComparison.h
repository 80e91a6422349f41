#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>

// Two pictures of the stage compared as a person would see them differ: a
// pixel counts as different only when it lies outside the range of the
// reference's pixels near it (where an edge placed up to that far away blends
// to) by more than a few levels.
namespace pelmora::test::pictures
{
struct Tolerance
{
    int levels = 10;  // a channel may be this many levels (of 255) off ...
    int distance = 1; // ... the range of the reference's pixels within this many pixels
};

struct Comparison
{
    int differing = 0;
    int largest = 0;
    juce::Image picture; // differences amplified eight times; red where beyond the tolerance
};

inline int channelDifference (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
}

// How far the pixel at (x, y) lies outside the range of the reference pixels
// within the tolerance's distance of it, channel by channel.
inline int nearestDifference (const juce::Image& actual, const juce::Image& reference, int x, int y, Tolerance tolerance)
{
    const auto pixel = actual.getPixelAt (x, y);
    const int exact = channelDifference (pixel, reference.getPixelAt (x, y));
    if (exact <= tolerance.levels)
        return exact;

    std::array<int, 4> low { 255, 255, 255, 255 }, high { 0, 0, 0, 0 };
    for (int dy = -tolerance.distance; dy <= tolerance.distance; ++dy)
        for (int dx = -tolerance.distance; dx <= tolerance.distance; ++dx)
        {
            const int rx = x + dx, ry = y + dy;
            if (rx < 0 || ry < 0 || rx >= reference.getWidth() || ry >= reference.getHeight())
                continue;
            const auto r = reference.getPixelAt (rx, ry);
            const std::array<int, 4> channels { r.getRed(), r.getGreen(), r.getBlue(), r.getAlpha() };
            for (size_t i = 0; i < 4; ++i)
            {
                low[i] = std::min (low[i], channels[i]);
                high[i] = std::max (high[i], channels[i]);
            }
        }

    const std::array<int, 4> channels { pixel.getRed(), pixel.getGreen(), pixel.getBlue(), pixel.getAlpha() };
    int outside = 0;
    for (size_t i = 0; i < 4; ++i)
        outside = std::max ({ outside, low[i] - channels[i], channels[i] - high[i] });
    return outside;
}

inline Comparison compare (const juce::Image& actual, const juce::Image& reference, Tolerance tolerance = {})
{
    Comparison c;
    c.picture = juce::Image (juce::Image::RGB, actual.getWidth(), actual.getHeight(), true);
    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const int d = nearestDifference (actual, reference, x, y, tolerance);
            c.largest = std::max (c.largest, d);
            if (d > tolerance.levels)
            {
                ++c.differing;
                c.picture.setPixelAt (x, y, juce::Colours::red);
            }
            else
            {
                c.picture.setPixelAt (x, y, juce::Colour::greyLevel (std::min (8.0f * (float) d / 255.0f, 1.0f)));
            }
        }
    return c;
}

// Writes <build>/stage-images/<folder>/<name>.png; false when it cannot.
inline bool savePng (const juce::Image& image, const juce::String& folder, const juce::String& name)
{
    const auto dir = juce::File (PELMORA_STAGE_IMAGE_DIR).getChildFile (folder);
    dir.createDirectory();
    auto file = dir.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace pelmora::test::pictures
