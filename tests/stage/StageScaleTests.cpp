// The stage and the editor on screens of a higher density (or at a host's
// content scale): the fixed scenes of tools/stage-pictures rendered at the
// screen's own pixels. At twice the density the picture must be the same
// picture, twice as large, and sharp: averaged down by two it matches the
// picture at one; and it holds detail that a magnified picture at one cannot
// (edges a pixel wide). Painted frame by frame into a window at a scale,
// whole or between two pixels, the window shows what one whole paint at that
// scale shows. The pictures go into <build>/stage-images/scaled.
#include "PictureComparison.h"
#include "support/StageScenes.h"

#include <gtest/gtest.h>

#include <iostream>

namespace pelmora
{
namespace
{
using stageScenes::Painting;
using namespace test::pictures;

const stageScenes::Scene& sceneAt (size_t index)
{
    return stageScenes::all()[index];
}

// Every pixel the mean of the factor x factor pixels it stands for.
juce::Image averagedDown (const juce::Image& image, int factor)
{
    juce::Image out (juce::Image::ARGB, image.getWidth() / factor, image.getHeight() / factor, false);
    const juce::Image::BitmapData in (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < out.getHeight(); ++y)
        for (int x = 0; x < out.getWidth(); ++x)
        {
            int sum[4] = {};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                {
                    const auto c = in.getPixelColour (x * factor + dx, y * factor + dy);
                    sum[0] += c.getRed();
                    sum[1] += c.getGreen();
                    sum[2] += c.getBlue();
                    sum[3] += c.getAlpha();
                }
            const int n = factor * factor;
            out.setPixelAt (x, y, juce::Colour ((juce::uint8) ((sum[0] + n / 2) / n), (juce::uint8) ((sum[1] + n / 2) / n), (juce::uint8) ((sum[2] + n / 2) / n), (juce::uint8) ((sum[3] + n / 2) / n)));
        }
    return out;
}

// Pixels whose channels differ by more than the given levels.
int pixelsApart (const juce::Image& a, const juce::Image& b, int levels)
{
    int apart = 0;
    for (int y = 0; y < std::min (a.getHeight(), b.getHeight()); ++y)
        for (int x = 0; x < std::min (a.getWidth(), b.getWidth()); ++x)
            apart += channelDifference (a.getPixelAt (x, y), b.getPixelAt (x, y)) > levels ? 1 : 0;
    return apart;
}

class SceneAtTwice : public ::testing::TestWithParam<size_t>
{
};

TEST_P (SceneAtTwice, IsThePictureAtOneTwiceAsLargeAndSharp)
{
    const auto& scene = sceneAt (GetParam());
    const auto once = scene.render ({ Painting::lastFrameOnly, 1.0f });
    const auto twice = scene.render ({ Painting::lastFrameOnly, 2.0f });
    EXPECT_TRUE (savePng (twice, "scaled", juce::String (scene.name) + "-200"));
    ASSERT_EQ (twice.getWidth(), 2 * once.getWidth());
    ASSERT_EQ (twice.getHeight(), 2 * once.getHeight());

    // Averaged down, the same picture: the shapes in their places, the layers
    // in their colours. Edges drawn at twice the resolution and averaged are
    // not the renderer's edges at one, and what moves on whole pixels (the
    // dancers, the DJ, the beams' steps) stands on half pixels of the picture
    // at one: a pixel counts only beyond 12 levels off the range within a pixel.
    const auto down = averagedDown (twice, 2);
    const auto result = compare (down, once, { 12, 1 });
    const auto pixels = once.getWidth() * once.getHeight();
    std::cout << scene.name << " at 200 %, averaged down: " << result.differing << " pixels of " << pixels
              << " apart, largest " << result.largest << std::endl;
    EXPECT_LE (result.differing, pixels / 500);
    if (result.differing > pixels / 500)
    {
        EXPECT_TRUE (savePng (result.picture, "scaled", juce::String (scene.name) + "-200-averaged-difference"));
    }

    // Sharp: not the picture at one magnified. Along every edge (the crowd's
    // outlines, the LED wall's cells, the truss, the text) the picture at two
    // has pixels a magnified picture cannot have.
    const auto magnified = once.rescaled (twice.getWidth(), twice.getHeight(), juce::Graphics::mediumResamplingQuality);
    const int sharper = pixelsApart (twice, magnified, 24);
    std::cout << scene.name << " at 200 %: " << sharper << " pixels more than 24 levels from the picture at 100 % magnified" << std::endl;
    EXPECT_GT (sharper, twice.getWidth() * twice.getHeight() / 200);
}

std::string sceneName (const ::testing::TestParamInfo<size_t>& info)
{
    return juce::String (sceneAt (info.param).name).replaceCharacter ('-', '_').toStdString();
}

INSTANTIATE_TEST_SUITE_P (Scenes, SceneAtTwice, ::testing::Range ((size_t) 0, stageScenes::all().size()), sceneName);

// Scenes painted frame by frame into a window at a scale, as a host's window
// repaints what each tick changed, against one whole paint at that scale.
class SceneRepaintedAtScale : public ::testing::TestWithParam<std::tuple<size_t, float>>
{
};

TEST_P (SceneRepaintedAtScale, ShowsWhatAWholePaintShows)
{
    const auto& scene = sceneAt (std::get<0> (GetParam()));
    const float scale = std::get<1> (GetParam());
    const auto whole = scene.render ({ Painting::lastFrameOnly, scale });
    const auto repainted = scene.render ({ Painting::everyFrame, scale });
    const auto name = juce::String (scene.name) + "-" + juce::String (juce::roundToInt (scale * 100.0f)) + "-every-frame";
    EXPECT_TRUE (savePng (repainted, "scaled", name));
    ASSERT_EQ (repainted.getBounds(), whole.getBounds());

    // A shape drawn within a smaller clip can come out a level or two apart at
    // the clip's edge; anything a repaint missed is far more.
    const int apart = pixelsApart (repainted, whole, 2);
    EXPECT_EQ (apart, 0) << name;
    if (apart > 0)
    {
        EXPECT_TRUE (savePng (compare (repainted, whole, { 2, 0 }).picture, "scaled", name + "-difference"));
    }
}

std::string repaintName (const ::testing::TestParamInfo<std::tuple<size_t, float>>& info)
{
    return (juce::String (sceneAt (std::get<0> (info.param)).name).replaceCharacter ('-', '_') + "_at_"
            + juce::String (juce::roundToInt (std::get<1> (info.param) * 100.0f)))
        .toStdString();
}

// the idle room, a lively one, one stopped, and the whole editor; at a whole
// scale and at two that put the view's edges between two pixels
INSTANTIATE_TEST_SUITE_P (Scenes, SceneRepaintedAtScale,
                          ::testing::Combine (::testing::Values ((size_t) 0, (size_t) 1, (size_t) 2, (size_t) 6),
                                              ::testing::Values (2.0f, 1.5f, 1.25f)),
                          repaintName);
} // namespace
} // namespace pelmora
