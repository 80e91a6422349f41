// The pixel building blocks against JUCE's software renderer drawing the same
// thing into an RGB picture: the same pixels, within a clip of several
// rectangles as a partial repaint has.
#include "stage/raster/CoverageRuns.h"
#include "stage/raster/LayerPicture.h"
#include "stage/raster/PixelBlend.h"
#include "stage/raster/Silhouette.h"
#include "stage/raster/TintedMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace pelmora
{
namespace
{
constexpr int width = 160, height = 120;

// A picture with something in every pixel to blend over.
juce::Image backdrop()
{
    juce::Image picture (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    juce::Graphics g (picture);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff203040), 0.0f, 0.0f, juce::Colour (0xffc08050), (float) width, (float) height, false));
    g.fillAll();
    return picture;
}

juce::RectangleList<int> pieces()
{
    juce::RectangleList<int> region;
    region.addWithoutMerging ({ 0, 0, 70, 50 });
    region.addWithoutMerging ({ 75, 10, 85, 60 });
    region.addWithoutMerging ({ 5, 72, 140, 45 });
    return region;
}

// The renderer's drawing, and the block's, each onto the backdrop within the region.
juce::Image byRenderer (const juce::RectangleList<int>& region, const std::function<void (juce::Graphics&)>& draw)
{
    auto picture = backdrop();
    juce::Graphics g (picture);
    g.reduceClipRegion (region);
    draw (g);
    return picture;
}

juce::Image byBlock (const juce::RectangleList<int>& region, const std::function<void (Canvas&)>& draw)
{
    auto picture = backdrop();
    juce::Graphics g (picture);
    g.reduceClipRegion (region);
    juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    Canvas canvas { g, pixels, region };
    draw (canvas);
    return picture;
}

struct Difference
{
    int pixels = 0;  // how many differ
    int largest = 0; // by how many levels at most, in any channel
};

Difference differenceBetween (const juce::Image& expected, const juce::Image& actual)
{
    Difference d;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto p = expected.getPixelAt (x, y), q = actual.getPixelAt (x, y);
            const int levels = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                           std::abs (p.getBlue() - q.getBlue()) });
            d.pixels += levels > 0 ? 1 : 0;
            d.largest = std::max (d.largest, levels);
        }
    return d;
}

void expectSamePixels (const juce::Image& expected, const juce::Image& actual, const juce::String& what)
{
    EXPECT_EQ (differenceBetween (expected, actual).pixels, 0) << what;
}

// A partly covered pixel on its own the renderer blends by its coverage level,
// where these blocks scale the colour by one level more (as the renderer does
// along a run of such pixels): a level apart at most, and only along edges.
void expectWithinALevel (const juce::Image& expected, const juce::Image& actual, const juce::String& what)
{
    const auto d = differenceBetween (expected, actual);
    EXPECT_LE (d.largest, 1) << what;
}

juce::Path blob()
{
    juce::Path p;
    p.addEllipse (30.3f, 20.6f, 41.0f, 37.5f);
    p.addRoundedRectangle (52.7f, 40.2f, 70.0f, 64.9f, 9.0f);
    return p;
}

TEST (Raster, FillRectIsTheRenderersFillRect)
{
    const auto colour = juce::Colour (0xb03fd9ff);
    const auto filled = [&] (juce::Rectangle<float> area) {
        return std::pair { byRenderer (pieces(), [&] (juce::Graphics& g) { g.setColour (colour); g.fillRect (area); }),
                           byBlock (pieces(), [&] (Canvas& c) { pixelBlend::fillRect (c.pixels, area, colour.getPixelARGB(), c.region); }) };
    };

    // on whole pixels, and a strip whose only partly covered pixels are runs of them
    for (const auto area : { juce::Rectangle<float> (64.0f, 30.0f, 40.0f, 20.0f), juce::Rectangle<float> (-4.4f, 100.7f, 200.0f, 1.3f) })
    {
        const auto [expected, actual] = filled (area);
        expectSamePixels (expected, actual, area.toString());
    }
    // partly covered corners, and the ends of a column under a pixel wide
    for (const auto area : { juce::Rectangle<float> (10.3f, 12.6f, 120.2f, 80.5f), juce::Rectangle<float> (20.5f, 5.25f, 0.6f, 90.0f) })
    {
        const auto [expected, actual] = filled (area);
        expectWithinALevel (expected, actual, area.toString());
    }
}

TEST (Raster, LayerPictureIsTheRenderersImage)
{
    juce::Image layer (juce::Image::ARGB, 90, 40, true, juce::SoftwareImageType());
    {
        juce::Graphics g (layer);
        g.setColour (juce::Colour (0xc0ffb347));
        g.fillEllipse (3.5f, 2.2f, 80.0f, 33.0f);
        g.setColour (juce::Colour (0x60ffffff));
        g.drawLine (0.0f, 39.0f, 90.0f, 0.0f, 3.0f);
    }
    const juce::Point<int> at (37, 29);
    const auto expected = byRenderer (pieces(), [&] (juce::Graphics& g) { g.drawImageAt (layer, at.x, at.y); });
    const LayerPicture picture (layer, at);
    const auto actual = byBlock (pieces(), [&] (Canvas& c) { picture.draw (c); });
    expectSamePixels (expected, actual, "layer picture");
}

TEST (Raster, TintedMaskIsTheRenderersMaskInAColour)
{
    juce::Image mask (juce::Image::SingleChannel, 120, 70, true, juce::SoftwareImageType());
    {
        juce::Graphics g (mask);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white, 60.0f, 35.0f, juce::Colours::transparentWhite, 120.0f, 35.0f, true));
        g.fillAll();
    }
    const auto colour = juce::Colour (0xff8a5cff).withAlpha (0.45f);
    const juce::Point<int> at (-13, 31);
    juce::Image tintedCopy (juce::Image::ARGB, mask.getWidth(), mask.getHeight(), true, juce::SoftwareImageType());
    for (int y = 0; y < mask.getHeight(); ++y)
        for (int x = 0; x < mask.getWidth(); ++x)
        {
            auto pixel = colour.getPixelARGB();
            pixel.multiplyAlpha ((int) mask.getPixelAt (x, y).getAlpha());
            const juce::Image::BitmapData data (tintedCopy, juce::Image::BitmapData::writeOnly);
            *reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y)) = pixel;
        }
    const auto expected = byRenderer (pieces(), [&] (juce::Graphics& g) { g.drawImageAt (tintedCopy, at.x, at.y); });
    TintedMask tinted (mask);
    const auto actual = byBlock (pieces(), [&] (Canvas& c) { tinted.draw (c, colour, at.x, at.y); });
    expectSamePixels (expected, actual, "tinted mask");
}

TEST (Raster, CoverageRunsAreTheRenderersFill)
{
    const auto shape = blob();
    const CoverageRuns runs (shape, {});
    for (const auto colour : { juce::Colour (0xff09080d), juce::Colour (0x8cff3fa4) })
    {
        const juce::Point<int> offset (7, -5);
        const auto expected = byRenderer (pieces(), [&] (juce::Graphics& g) {
            g.setColour (colour);
            g.fillPath (shape, juce::AffineTransform::translation (offset.toFloat()));
        });
        const pixelBlend::OverlayLevels levels (colour.getPixelARGB());
        const auto actual = byBlock (pieces(), [&] (Canvas& c) {
            for (const auto& clip : c.region)
                runs.blendInto (c.pixels, offset, clip, levels);
        });
        expectWithinALevel (expected, actual, colour.toString());
    }
}

TEST (Raster, SilhouetteIsTheRenderersFillsOneAfterAnother)
{
    const auto outline = blob();
    const auto rim = juce::Colour (0xffff6fd8).withAlpha (0.6f), body = juce::Colour (0xff09080d);
    const std::initializer_list<Silhouette::Rim> rims { { { -1.6f, 0.0f }, rim }, { { 1.6f, 0.0f }, rim }, { { 0.0f, -1.8f }, rim } };

    // The renderer fills each path within the clip's edges, where its coverage
    // of a pixel cut by the edge can differ by a level; the silhouette covers the
    // shape whole: the same pixels within a clip that holds the shape.
    const juce::RectangleList<int> all (juce::Rectangle<int> (width, height));
    const auto expected = byRenderer (all, [&] (juce::Graphics& g) {
        for (const auto& r : rims)
        {
            g.setColour (r.colour);
            g.fillPath (outline, juce::AffineTransform::translation (r.offset));
        }
        g.setColour (body);
        g.fillPath (outline);
    });
    Silhouette silhouette;
    const auto actual = byBlock (all, [&] (Canvas& c) { silhouette.draw (c, outline, rims, body, { width, height }); });
    expectSamePixels (expected, actual, "silhouette");
}

TEST (Raster, FlashAndDarkenIsAFlashThenTheVignetteImage)
{
    juce::Image vignette (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (vignette);
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 80.0f, 54.0f, juce::Colours::black.withAlpha (0.6f), 0.0f, 0.0f, true));
        g.fillAll();
    }
    const SpreadMask spread (vignette);
    for (const auto flash : { juce::Colours::white.withAlpha (0.17f), juce::Colours::transparentWhite })
    {
        const auto expected = byRenderer (pieces(), [&] (juce::Graphics& g) {
            g.fillAll (flash);
            g.drawImageAt (vignette, 0, 0);
        });
        const auto actual = byBlock (pieces(), [&] (Canvas& c) {
            const auto pixel = flash.getPixelARGB();
            for (const auto& r : c.region)
                for (int y = r.getY(); y < r.getBottom(); ++y)
                    pixelBlend::flashAndDarkenRow (c.pixels.getPixelPointer (r.getX(), y), spread.row (y) + r.getX() * 3,
                                                   pixel.getRed(), pixel.getAlpha(), r.getWidth() * 3);
        });
        expectSamePixels (expected, actual, flash.toString());
    }
}
} // namespace
} // namespace pelmora
