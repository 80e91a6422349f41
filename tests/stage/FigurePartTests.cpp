// Where a part of a dancer can look different after a move. The part is drawn
// at both places over a picture with a pattern in it, as the crowd draws it
// (rims, then the body); every pixel that differs must lie in the area the part
// reports, and a tall torso moved by a pixel or two must report far less than
// its whole bounds.
#include "stage/scene/FigurePart.h"
#include "stage/scene/FigurePaths.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
constexpr int width = 160, height = 200;

juce::Path torsoOutline()
{
    juce::Path body;
    figurePaths::addTorso (body, 70.3f, 24.6f, 90.4f, height + 60.0f, 9.0f, 0.5f, 1.2f);
    return body;
}

juce::Path headOutline()
{
    juce::Path head;
    head.addEllipse (60.2f, 40.7f, 21.0f, 24.0f);
    return head;
}

const FigurePart::RimOffsets rimOffsets { juce::Point<float> (0.0f, -1.3f), juce::Point<float> (-1.1f, -0.4f), juce::Point<float> (1.1f, -0.4f) };

juce::Image drawnAt (const FigurePart& part, juce::Point<int> offset, juce::Colour body)
{
    juce::Image picture (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    {
        juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 5), (juce::uint8) ((x + y) * 3)));
    }
    juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    const auto rim = juce::Colour (0xffc080ff).withAlpha (0.5f).getPixelARGB();
    const FigurePart::RimColours rims { pixelBlend::OverlayLevels (rim), pixelBlend::OverlayLevels (rim), pixelBlend::OverlayLevels (rim) };
    const juce::Rectangle<int> all (width, height);
    part.drawRims (pixels, offset, all, rims);
    part.drawBody (pixels, offset, all, pixelBlend::OverlayLevels (body.getPixelARGB()));
    return picture;
}

struct Moved
{
    juce::RectangleList<int> area;
    int differing = 0, outside = 0;
};

Moved move (const FigurePart& part, juce::Point<int> from, juce::Point<int> to, juce::Colour body)
{
    Moved moved;
    std::vector<juce::Rectangle<int>> rects;
    part.addChangedArea (rects, from, to, body.isOpaque());
    for (const auto& r : rects)
        moved.area.add (r);

    const auto before = drawnAt (part, from, body), after = drawnAt (part, to, body);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
            {
                ++moved.differing;
                moved.outside += moved.area.containsPoint ({ x, y }) ? 0 : 1;
            }
    return moved;
}

double areaOf (const juce::RectangleList<int>& region)
{
    auto inPicture = region;
    inPicture.clipTo (juce::Rectangle<int> (width, height));
    double area = 0.0;
    for (const auto& r : inPicture)
        area += (double) r.getWidth() * r.getHeight();
    return area;
}

TEST (FigurePart, EveryPixelAMoveChangesLiesInItsChangedArea)
{
    const FigurePart torso (torsoOutline(), rimOffsets), head (headOutline(), rimOffsets);
    const juce::Colour opaque (0xff221b2e), seeThrough = opaque.withAlpha (0.8f);
    const juce::Point<int> moves[] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -2 }, { 2, 1 }, { -1, -1 }, { 9, 0 }, { 0, 30 } };

    for (const auto* part : { &torso, &head })
        for (const auto colour : { opaque, seeThrough })
            for (const auto to : moves)
            {
                const auto moved = move (*part, { 3, 2 }, juce::Point<int> (3, 2) + to, colour);
                EXPECT_GT (moved.differing, 0);
                EXPECT_EQ (moved.outside, 0) << "moved by " << to.toString() << (part == &torso ? " (torso)" : " (head)")
                                             << (colour.isOpaque() ? ", opaque" : ", see-through");
            }
}

TEST (FigurePart, ATorsoSwayingByAPixelChangesAlongItsSides)
{
    const FigurePart torso (torsoOutline(), rimOffsets);
    const auto whole = (torso.getBounds() + juce::Point<int> (3, 2)).getUnion (torso.getBounds() + juce::Point<int> (4, 3));
    const auto moved = move (torso, { 3, 2 }, { 4, 3 }, juce::Colour (0xff221b2e));
    EXPECT_LT (areaOf (moved.area), 0.4 * areaOf (juce::RectangleList<int> (whole)));

    // seen through, the body shows what lies below it, so all of it can change
    const auto seeThrough = move (torso, { 3, 2 }, { 4, 3 }, juce::Colour (0xff221b2e).withAlpha (0.8f));
    EXPECT_EQ (areaOf (seeThrough.area), areaOf (juce::RectangleList<int> (whole)));
}
} // namespace
} // namespace pelmora
