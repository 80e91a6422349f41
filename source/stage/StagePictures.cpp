#include "StagePictures.h"

#include "StageLayers.h"
#include "theme/Palette.h"

namespace pelmora::stagePictures
{
namespace
{
juce::Rectangle<float> floorArea (float W, float H)
{
    const float top = floorLine * H;
    return { 0.0f, top, W, H - top };
}
} // namespace

LayerPicture makeTruss (int width, int height)
{
    const auto bounds = stageLayers::trussBounds ((float) width, (float) height).getIntersection ({ width, height });
    if (bounds.isEmpty())
        return {};

    juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.setOrigin (-bounds.getPosition());
        stageLayers::drawTruss (g, (float) width, (float) height);
    }
    return { image, bounds.getPosition() };
}

juce::Image makeBackdrop (int width, int height)
{
    const float W = (float) width, H = (float) height;
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);

    g.setGradientFill (juce::ColourGradient::vertical (theme::stage::wallTop, 0.0f, theme::stage::wallBottom, H));
    g.fillAll();

    const auto floor = floorArea (W, H);
    g.setGradientFill (juce::ColourGradient::vertical (theme::stage::floorTop, floor.getY(), theme::stage::floorBottom, H));
    g.fillRect (floor);
    return image;
}

juce::Image makeGlowMask (int width, int height)
{
    const float W = (float) width, H = (float) height;
    juce::Image image (juce::Image::SingleChannel, width, height, true);
    juce::Graphics g (image);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.5f * W, 0.3f * H,
                                             juce::Colours::transparentWhite, 0.95f * W, 0.3f * H, true));
    g.fillAll();

    const auto floor = floorArea (W, H);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.6f), 0.5f * W, floor.getY(),
                                             juce::Colours::transparentWhite, 0.5f * W, floor.getY() + 0.35f * H, false));
    g.fillRect (floor);
    return image;
}

juce::Image makeVignette (int width, int height)
{
    const float W = (float) width, H = (float) height;
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);

    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.5f * W, 0.45f * H,
                                             juce::Colours::black.withAlpha (0.6f), 0.0f, 0.0f, true));
    g.fillAll();
    return image;
}

juce::Image makeHazeLayer (const juce::Image& texture, int width, int height, float heightShare)
{
    const int layerWidth = (int) (1.1f * (float) width) + 1;
    const int layerHeight = std::max ((int) (heightShare * (float) height), 1);
    return texture.rescaled (layerWidth, layerHeight, juce::Graphics::mediumResamplingQuality)
        .convertedToFormat (juce::Image::SingleChannel);
}
} // namespace pelmora::stagePictures
