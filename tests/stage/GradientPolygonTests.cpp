// The beams and lasers: thin polygons filled with a fading gradient straight
// into the stage's RGB picture. Against the renderer drawing the same shape the
// same way (a juce::Path filled with the gradient), and against itself drawn in
// pieces, as a partial repaint draws it.
#include "stage/raster/GradientPolygon.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelmora
{
namespace
{
struct Shape
{
    const char* name;
    std::vector<juce::Point<float>> corners;
    juce::Point<float> fadeFrom, fadeTo;
    juce::Colour colour;
};

// A cone from a lamp as the beams are, one straight down (a gradient with one
// colour a row), steep and shallow lines a few pixels thick (the thinnest
// shapes the fill takes), a cone leaving the picture, and a wide quad.
std::vector<Shape> shapes()
{
    const auto cone = [] (juce::Point<float> apex, float angle, float halfSpread, float length) {
        const auto along = [&] (float a) { return apex + juce::Point<float> (length * std::sin (a), length * std::cos (a)); };
        return std::vector<juce::Point<float>> { apex, along (angle - halfSpread), along (angle + halfSpread) };
    };
    const auto line = [] (juce::Line<float> l, float thickness) {
        const auto r = l.reversed();
        return std::vector<juce::Point<float>> { l.getPointAlongLine (0.0f, thickness / 2), l.getPointAlongLine (0.0f, -thickness / 2),
                                                 r.getPointAlongLine (0.0f, thickness / 2), r.getPointAlongLine (0.0f, -thickness / 2) };
    };
    const auto orange = juce::Colour (0xffff8a2a);
    return {
        { "cone", cone ({ 101.3f, 20.7f }, 0.31f, 0.075f, 220.0f), { 101.3f, 20.7f }, { 150.0f, 230.0f }, orange.withAlpha (0.7f) },
        { "straightDown", cone ({ 130.0f, 10.0f }, 0.0f, 0.075f, 260.0f), { 130.0f, 10.0f }, { 130.0f, 200.0f }, orange.withAlpha (0.8f) },
        { "core", cone ({ 160.0f, 12.0f }, -0.12f, 0.0225f, 220.0f), { 160.0f, 12.0f }, { 140.0f, 170.0f }, juce::Colours::white.withAlpha (0.9f) },
        { "steepLaser", line ({ 120.0f, 15.0f, 60.0f, 260.0f }, 4.0f), { 120.0f, 15.0f }, { 60.0f, 260.0f }, juce::Colours::lime.withAlpha (0.5f) },
        { "shallowLaser", line ({ 120.0f, 15.0f, 250.0f, 60.0f }, 1.2f), { 120.0f, 15.0f }, { 250.0f, 60.0f }, juce::Colours::cyan },
        { "leavingCone", cone ({ 230.0f, 30.0f }, 0.6f, 0.075f, 300.0f), { 230.0f, 30.0f }, { 400.0f, 260.0f }, orange },
        { "quad", { { 20.0f, 140.0f }, { 90.0f, 130.5f }, { 110.0f, 190.0f }, { 30.2f, 200.0f } }, { 20.0f, 140.0f }, { 110.0f, 190.0f }, orange.withAlpha (0.4f) },
    };
}

juce::ColourGradient fadeOf (const Shape& s)
{
    return { s.colour, s.fadeFrom, s.colour.withAlpha (0.0f), s.fadeTo, false };
}

// A picture with something in it to blend over.
juce::Image backdrop()
{
    juce::Image image (juce::Image::RGB, 260, 240, false, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setGradientFill ({ juce::Colour (0xff101830), 0.0f, 0.0f, juce::Colour (0xff402010), 260.0f, 240.0f, false });
    g.fillAll();
    return image;
}

juce::Image drawnBySelf (const Shape& s, const juce::RectangleList<int>& clip)
{
    auto image = backdrop();
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    switch (s.corners.size())
    {
        case 3: gradientPolygon::fill (pixels, clip, { s.corners[0], s.corners[1], s.corners[2] }, fadeOf (s)); break;
        case 4: gradientPolygon::fill (pixels, clip, { s.corners[0], s.corners[1], s.corners[2], s.corners[3] }, fadeOf (s)); break;
        default: ADD_FAILURE(); break;
    }
    return image;
}

juce::Image drawnByRenderer (const Shape& s)
{
    auto image = backdrop();
    juce::Graphics g (image);
    juce::Path path;
    path.startNewSubPath (s.corners.front());
    for (size_t i = 1; i < s.corners.size(); ++i)
        path.lineTo (s.corners[i]);
    path.closeSubPath();
    g.setGradientFill (fadeOf (s));
    g.fillPath (path);
    return image;
}

int channelDifference (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
}

class GradientPolygon : public ::testing::TestWithParam<Shape>
{
};

// The renderer's colours to the level where it covers a pixel wholly, and its
// coverage along the edges within a couple of levels; only at the corners, and
// along a line thinner than two pixels lying nearly flat (which the renderer
// samples a few times down each row), does the smoothing differ by more.
TEST_P (GradientPolygon, DrawsWhatTheRendererDrawsButAtCorners)
{
    const auto& s = GetParam();
    const auto mine = drawnBySelf (s, juce::Rectangle<int> (260, 240));
    const auto theirs = drawnByRenderer (s);
    const auto before = backdrop();

    int changed = 0, close = 0, worst = 0;
    for (int y = 0; y < mine.getHeight(); ++y)
        for (int x = 0; x < mine.getWidth(); ++x)
        {
            const auto m = mine.getPixelAt (x, y), t = theirs.getPixelAt (x, y);
            const int difference = channelDifference (m, t);
            worst = std::max (worst, difference);
            if (t == before.getPixelAt (x, y) && m == t)
                continue;
            ++changed;
            close += difference <= 2 ? 1 : 0;
        }

    EXPECT_GT (changed, 200) << s.name; // the shape was drawn at all
    EXPECT_GE (close, changed - changed / 5) << s.name;
    EXPECT_LE (worst, 32) << s.name;
}

TEST_P (GradientPolygon, DrawsTheSamePixelsWhateverTheClip)
{
    const auto& s = GetParam();
    const auto whole = drawnBySelf (s, juce::Rectangle<int> (260, 240));

    juce::RectangleList<int> pieces;
    for (int x = 0; x < 260; x += 37)
        for (int y = 0; y < 240; y += 29)
            pieces.addWithoutMerging ({ x, y, std::min (37, 260 - x), std::min (29, 240 - y) });
    const auto inPieces = drawnBySelf (s, pieces);

    for (int y = 0; y < whole.getHeight(); ++y)
        for (int x = 0; x < whole.getWidth(); ++x)
            ASSERT_EQ (whole.getPixelAt (x, y), inPieces.getPixelAt (x, y)) << s.name << " at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P (Shapes, GradientPolygon, ::testing::ValuesIn (shapes()),
                          [] (const ::testing::TestParamInfo<Shape>& shape) { return std::string (shape.param.name); });
} // namespace
} // namespace pelmora
