// The generated parts of the stage: the crowd and the haze textures.
#include "stage/model/Crowd.h"
#include "stage/scene/Haze.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pelmora
{
namespace
{
bool sameDancer (const Dancer& a, const Dancer& b)
{
    return a.x == b.x && a.scale == b.scale && a.width == b.width && a.phase == b.phase && a.sway == b.sway
        && a.threshold == b.threshold && a.row == b.row && a.hairStyle == b.hairStyle && a.move == b.move
        && a.hasLight == b.hasLight;
}

bool sameCrowd (const std::vector<Dancer>& a, const std::vector<Dancer>& b)
{
    return a.size() == b.size() && std::equal (a.begin(), a.end(), b.begin(), sameDancer);
}

TEST (Crowd, SameWidthGivesTheSameCrowd)
{
    const auto first = buildCrowd (1076.0f);
    EXPECT_TRUE (sameCrowd (first, buildCrowd (1076.0f)));
    EXPECT_FALSE (sameCrowd (first, buildCrowd (900.0f)));
}

TEST (Crowd, ThreeRowsBackToFrontWithTheirSizes)
{
    const float width = 1076.0f;
    const auto dancers = buildCrowd (width);
    ASSERT_EQ (dancers.size(), 46u);

    const int counts[] = { 22, 15, 9 };
    const float rowScales[] = { 0.8f, 1.25f, 1.95f };
    size_t index = 0;
    for (int row = 0; row < 3; ++row)
    {
        const float spacing = width / (float) counts[row];
        const float shift = row == 1 ? 0.3f * spacing : 0.0f;
        for (int j = 0; j < counts[row]; ++j, ++index)
        {
            const auto& d = dancers[index];
            EXPECT_EQ (d.row, row);
            // each dancer stands within a quarter of a spacing of its slot
            const float slot = ((float) j + 0.5f) * spacing + shift;
            EXPECT_LE (std::abs (d.x - slot), 0.25f * spacing);
            EXPECT_GE (d.scale, 0.88f * rowScales[row]);
            EXPECT_LE (d.scale, 1.1f * rowScales[row]);
            EXPECT_GE (d.width, 0.85f);
            EXPECT_LE (d.width, 1.2f);
            EXPECT_GE (d.sway, 0.5f);
            EXPECT_LE (d.sway, 1.5f);
            EXPECT_GE (d.hairStyle, 0);
            EXPECT_LE (d.hairStyle, 5);
            EXPECT_GE (d.move, 0);
            EXPECT_LE (d.move, 3);
        }
    }
}

TEST (Crowd, CrowdVariesWithinItself)
{
    // The stream is used per dancer, not restarted: the figures differ from each other.
    const auto dancers = buildCrowd (1076.0f);
    int lights = 0, differentPhases = 0;
    for (size_t i = 0; i < dancers.size(); ++i)
    {
        lights += dancers[i].hasLight ? 1 : 0;
        if (i > 0 && dancers[i].phase != dancers[i - 1].phase)
            ++differentPhases;
    }
    EXPECT_GT (lights, 0);
    EXPECT_LT (lights, 46);
    EXPECT_EQ (differentPhases, 45);
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
            return false;
    return true;
}

TEST (HazeTextures, FixedPicturesThatTileSeamlessly)
{
    const auto first = haze::makeTextures();
    const auto second = haze::makeTextures();

    for (size_t i = 0; i < 2; ++i)
    {
        const auto& texture = first[i];
        ASSERT_EQ (texture.getWidth(), 640);
        ASSERT_EQ (texture.getHeight(), 200);
        EXPECT_EQ (texture.getFormat(), juce::Image::ARGB);
        EXPECT_TRUE (sameImage (texture, second[i])) << "texture " << i;

        // Across the wrap the haze changes no more than over the same distance inside
        // the texture. The step spans two columns because the renderer's edge
        // anti-aliasing leaves the very last column a little fainter.
        auto columnStep = [&texture] (int from, int to) {
            double sum = 0.0;
            for (int y = 0; y < texture.getHeight(); ++y)
                sum += std::abs ((int) texture.getPixelAt (from, y).getAlpha() - (int) texture.getPixelAt (to, y).getAlpha());
            return sum / texture.getHeight();
        };
        double interior = 0.0;
        for (int x = 0; x + 2 < texture.getWidth(); ++x)
            interior += columnStep (x, x + 2);
        interior /= texture.getWidth() - 2;

        int maxAlpha = 0;
        for (int y = 0; y < texture.getHeight(); ++y)
            maxAlpha = std::max (maxAlpha, (int) texture.getPixelAt (320, y).getAlpha());

        EXPECT_GT (maxAlpha, 20) << "texture " << i << " has haze";
        EXPECT_LE (columnStep (638, 0), 2.0 * interior + 0.5) << "texture " << i << " wraps without a seam";
    }
    EXPECT_FALSE (sameImage (first[0], first[1]));
}
} // namespace
} // namespace pelmora
