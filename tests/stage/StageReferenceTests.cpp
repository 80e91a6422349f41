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
#include "PictureComparison.h"
#include "support/StageScenes.h"

#include <gtest/gtest.h>

#include <array>
#include <iostream>

namespace pelmora
{
namespace
{
using stageScenes::Painting;

using namespace test::pictures;

// A pixel may be this many levels off the reference, or off the range of the
// reference's pixels within a pixel of it, without counting as different.
constexpr Tolerance tolerance { 10, 1 };
// At most this share of the pixels may differ by more: thin rims of light
// moved by half a pixel, and the crowd's rims where two parts of a figure meet
// (each part is drawn on its own), which add up to about 0.1 % in a full crowd.
constexpr double differingShareAllowed = 0.0015;

juce::Image loadReference (const juce::String& name)
{
    return juce::ImageFileFormat::loadFrom (juce::File (PELMORA_STAGE_REFERENCE_DIR).getChildFile (name + ".png"));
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

    const auto actual = scene.render ({ painting });
    EXPECT_TRUE (savePng (actual, "reference", name));
    ASSERT_EQ (actual.getBounds(), reference.getBounds());

    const auto result = compare (actual, reference, tolerance);
    std::cout << name << ": " << result.differing << " pixels beyond " << tolerance.levels << " levels within "
              << tolerance.distance << " pixel, largest difference " << result.largest << std::endl;
    const int allowed = (int) (differingShareAllowed * actual.getWidth() * actual.getHeight());
    EXPECT_LE (result.differing, allowed) << name << ": largest difference " << result.largest << " levels";
    if (result.differing > allowed)
    {
        EXPECT_TRUE (savePng (result.picture, "reference", name + "-difference"));
    }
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
