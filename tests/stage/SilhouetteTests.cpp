// A silhouette drawn again by the same Silhouette (which keeps the coverage of
// the last outline it drew) comes out exactly as one drawn by a new one, whether
// the outline, its rims or the region changed in between.
#include "stage/raster/Silhouette.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
constexpr int width = 120, height = 100;

// A head over a body; a head turned within the body's width leaves the bounds as they were.
juce::Path figure (float shift, float headTurn = 0.0f)
{
    juce::Path p;
    p.addEllipse (40.3f + shift + headTurn, 20.6f, 30.0f, 34.0f);
    p.addRoundedRectangle (30.7f + shift, 50.2f, 52.0f, 60.0f, 8.0f);
    return p;
}

juce::Image drawn (Silhouette& silhouette, const juce::Path& outline, float rimShift, const juce::RectangleList<int>& region)
{
    juce::Image picture (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    picture.clear (picture.getBounds(), juce::Colour (0xff304050));
    juce::Graphics g (picture);
    g.reduceClipRegion (region);
    juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    Canvas canvas { g, pixels, region };
    const auto rim = juce::Colour (0xffe0a0ff).withAlpha (0.6f);
    silhouette.draw (canvas, outline, { { { -rimShift, 0.0f }, rim }, { { rimShift, 0.0f }, rim }, { { 0.0f, -1.8f }, rim } },
                     juce::Colour (0xff101018), { width, height });
    return picture;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

TEST (Silhouette, DrawnAgainComesOutAsDrawnAfresh)
{
    const juce::RectangleList<int> all (juce::Rectangle<int> (width, height));
    juce::RectangleList<int> parts;
    parts.add ({ 0, 0, 50, 60 });
    parts.add ({ 60, 40, 60, 60 });

    struct Case
    {
        juce::Path outline;
        float rimShift;
        juce::RectangleList<int> region;
    };
    const Case cases[] = {
        { figure (0.0f), 1.6f, all },
        { figure (0.0f), 1.6f, parts }, // the same again, then in part
        { figure (1.0f), 1.6f, parts },
        { figure (1.0f), 1.6f, all },        // moved
        { figure (1.0f, 2.0f), 1.6f, all },  // within the same bounds
        { figure (1.0f, 2.0f), 1.65f, all }, // rims a little further out
        { figure (1.0f), 2.4f, all },        // other rims
        { figure (-3.5f), 2.4f, parts },
    };

    Silhouette kept;
    for (const auto& c : cases)
    {
        Silhouette fresh;
        EXPECT_TRUE (samePixels (drawn (kept, c.outline, c.rimShift, c.region), drawn (fresh, c.outline, c.rimShift, c.region)))
            << "outline at " << c.outline.getBounds().getX() << ", rims " << c.rimShift;
    }
}
} // namespace
} // namespace pelmora
