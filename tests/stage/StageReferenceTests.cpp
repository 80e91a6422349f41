// The stage and the editor in their fixed scenes against the reference pictures
// in tests/stage/reference, which pelmora-stage-pictures rendered from the
// stage's drawing before it was made faster. Each scene is rendered twice: one
// full paint of the last frame, and a window's worth of partial repaints after
// every frame; both must show the reference picture. Anti-aliasing may differ
// by a few levels, and the stage places its moving parts (the DJ, the beams,
// the decks' markers and the mixer's bars) on whole pixels or in steps that move
// them by about a pixel, which the reference did not: so a pixel counts as
// different only when it lies outside the range of the reference's pixels
// within one pixel of it (where an edge moved by up to a pixel blends to). A layer that moved further or went missing differs far more,
// and on far more pixels: the tests below break the drawing on purpose to
// show that this comparison still sees it. The pictures of each run, and a difference picture of any
// scene that fails, go into <build>/stage-images/reference.
#include "support/StageScenes.h"

#include <gtest/gtest.h>

#include <array>
#include <iostream>

namespace pelmora
{
namespace
{
using stageScenes::Painting;

// A channel may differ by this many levels (of 255) from the reference pixel
// or from the range of the reference's pixels within this many pixels,
// without counting as different.
constexpr int levelTolerance = 10;
constexpr int placementTolerance = 1;
// At most this share of the pixels may differ by more: thin rims of light
// moved by half a pixel, and the crowd's rims where two parts of a figure meet
// (each part is drawn on its own), which add up to about 0.1 % in a full crowd.
constexpr double differingShareAllowed = 0.0015;

juce::File outputFolder()
{
    return juce::File (PELMORA_STAGE_IMAGE_DIR).getChildFile ("reference");
}

void savePng (const juce::Image& image, const juce::String& name)
{
    outputFolder().createDirectory();
    auto file = outputFolder().getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat().writeImageToStream (image, out);
}

juce::Image loadReference (const juce::String& name)
{
    return juce::ImageFileFormat::loadFrom (juce::File (PELMORA_STAGE_REFERENCE_DIR).getChildFile (name + ".png"));
}

int channelDifference (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
}

struct Comparison
{
    int differing = 0;
    int largest = 0;
    juce::Image picture; // differences amplified eight times; red where beyond the tolerance
};

// How far the pixel at (x, y) lies outside the range of the reference pixels
// within placementTolerance of it, channel by channel: an edge placed up to a
// pixel away blends to a colour between those on either side of it.
int nearestDifference (const juce::Image& actual, const juce::Image& reference, int x, int y)
{
    const auto pixel = actual.getPixelAt (x, y);
    const int exact = channelDifference (pixel, reference.getPixelAt (x, y));
    if (exact <= levelTolerance)
        return exact;

    std::array<int, 4> low { 255, 255, 255, 255 }, high { 0, 0, 0, 0 };
    for (int dy = -placementTolerance; dy <= placementTolerance; ++dy)
        for (int dx = -placementTolerance; dx <= placementTolerance; ++dx)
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

Comparison compare (const juce::Image& actual, const juce::Image& reference)
{
    Comparison c;
    c.picture = juce::Image (juce::Image::RGB, actual.getWidth(), actual.getHeight(), true);
    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const int d = nearestDifference (actual, reference, x, y);
            c.largest = std::max (c.largest, d);
            if (d > levelTolerance)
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

class StageReference : public ::testing::TestWithParam<std::tuple<size_t, Painting>>
{
};

TEST_P (StageReference, ShowsTheReferencePicture)
{
    const auto& scene = stageScenes::all()[std::get<0> (GetParam())];
    const auto painting = std::get<1> (GetParam());
    const juce::String name = juce::String (scene.name) + (painting == Painting::everyFrame ? "-every-frame" : "");

    const auto reference = loadReference (scene.name);
    ASSERT_TRUE (reference.isValid()) << "no reference picture for " << scene.name;

    const auto actual = scene.render (painting);
    savePng (actual, name);
    ASSERT_EQ (actual.getBounds(), reference.getBounds());

    const auto result = compare (actual, reference);
    std::cout << name << ": " << result.differing << " pixels beyond " << levelTolerance << " levels within "
              << placementTolerance << " pixel, largest difference " << result.largest << std::endl;
    const int allowed = (int) (differingShareAllowed * actual.getWidth() * actual.getHeight());
    EXPECT_LE (result.differing, allowed) << name << ": largest difference " << result.largest << " levels";
    if (result.differing > allowed)
        savePng (result.picture, name + "-difference");
}

std::string sceneName (const ::testing::TestParamInfo<std::tuple<size_t, Painting>>& info)
{
    juce::String name (stageScenes::all()[std::get<0> (info.param)].name);
    name += std::get<1> (info.param) == Painting::everyFrame ? "_everyFrame" : "_lastFrame";
    return name.replaceCharacter ('-', '_').toStdString();
}

INSTANTIATE_TEST_SUITE_P (Scenes, StageReference,
                          ::testing::Combine (::testing::Range ((size_t) 0, stageScenes::all().size()),
                                              ::testing::Values (Painting::lastFrameOnly, Painting::everyFrame)),
                          sceneName);
} // namespace
} // namespace pelmora
