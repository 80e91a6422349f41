// The stage and the editor in their fixed scenes against the reference pictures
// in tests/stage/reference, which pelmora-stage-pictures rendered from the
// stage's drawing before it was made faster. Each scene is rendered twice: one
// full paint of the last frame, and a window's worth of partial repaints after
// every frame; both must show the reference picture. Anti-aliasing may differ
// by a few levels; a layer that moved or went missing differs far more, and on
// far more pixels. The pictures of each run, and a difference picture of any
// scene that fails, go into <build>/stage-images/reference.
#include "StageScenes.h"

#include <gtest/gtest.h>

#include <iostream>

namespace pelmora
{
namespace
{
using stageScenes::Painting;

// A channel may differ by this many levels (of 255) without the pixel counting as different.
constexpr int levelTolerance = 10;
// At most this share of the pixels may differ by more.
constexpr double differingShareAllowed = 0.001;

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

Comparison compare (const juce::Image& actual, const juce::Image& reference)
{
    Comparison c;
    c.picture = juce::Image (juce::Image::RGB, actual.getWidth(), actual.getHeight(), true);
    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const int d = channelDifference (actual.getPixelAt (x, y), reference.getPixelAt (x, y));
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
    std::cout << name << ": " << result.differing << " pixels beyond " << levelTolerance
              << " levels, largest difference " << result.largest << std::endl;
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
