#include "Room.h"

#include "Lights.h"
#include "stage/raster/NarrowClip.h"
#include "theme/Palette.h"

#include <cmath>

namespace pelmora::room
{
namespace
{
juce::Rectangle<float> floorArea (float width, float height)
{
    const float top = floorLine * height;
    return { 0.0f, top, width, height - top };
}
} // namespace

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

juce::Colour glowColour (const StageFrame& f)
{
    const float alpha = std::min ((0.5f * f.kickHit + 0.5f) * 0.25f * f.energy + 0.1f + 0.3f * f.kickHit * f.energy, 1.0f);
    return f.primary.withAlpha (alpha);
}

void drawGlow (Canvas& canvas, TintedMask& glowMask, juce::Colour colour)
{
    if (glowMask.isValid())
        glowMask.draw (canvas, colour, 0, 0);
}

void drawTruss (juce::Graphics& g, float width, float height, float scale)
{
    const float y1 = 0.035f * height, y2 = 0.085f * height;
    const float bar = 4.0f * scale;

    g.setColour (theme::stage::truss);
    g.fillRect (juce::Rectangle<float> (0.0f, y1 - 0.5f * bar, width, bar));
    g.fillRect (juce::Rectangle<float> (0.0f, y2 - 0.5f * bar, width, bar));

    juce::Path lattice;
    const float step = 22.0f * scale;
    for (int i = 0; (float) i * step < width; ++i)
    {
        const float x = (float) i * step;
        lattice.startNewSubPath (x, y1);
        lattice.lineTo (x + 0.5f * step, y2);
        lattice.lineTo (x + step, y1);
    }
    drawWithin (g, lattice.getBounds().expanded (scale), [&] { g.strokePath (lattice, juce::PathStrokeType (1.4f * scale)); });

    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRect (juce::Rectangle<float> (0.0f, y1 - 0.5f * bar, width, scale));

    for (int j = 0; j < lights::numLamps; ++j)
    {
        const juce::Rectangle<float> lamp (lights::lampCentreX (j, width) - 11.0f * scale, y2, 22.0f * scale, 15.0f * scale);
        drawWithin (g, lamp.expanded (scale), [&] {
            g.setColour (theme::stage::lampBody);
            g.fillRoundedRectangle (lamp, 4.0f * scale);
            g.setColour (theme::stage::lampOutline);
            g.drawRoundedRectangle (lamp, 4.0f * scale, scale);
        });
    }
}

juce::Rectangle<int> trussBounds (float width, float height, float scale)
{
    // the two bars, the lattice between them and the lamps hanging from the lower one
    return juce::Rectangle<float>::leftTopRightBottom (0.0f, 0.035f * height - 3.0f * scale, width, 0.085f * height + 17.0f * scale).getSmallestIntegerContainer();
}

LayerPicture makeTruss (int width, int height, float scale)
{
    const auto bounds = trussBounds ((float) width, (float) height, scale).getIntersection ({ width, height });
    if (bounds.isEmpty())
        return {};

    juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.setOrigin (-bounds.getPosition());
        drawTruss (g, (float) width, (float) height, scale);
    }
    return { image, bounds.getPosition() };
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

juce::Colour clapFlash (const StageFrame& f)
{
    const float clap = f.pulse[StageFrame::clap];
    const bool flash = f.partOn[StageFrame::clap] > 0.0f && clap > 0.01f && ! f.calm;
    return juce::Colours::white.withAlpha (flash ? 0.17f * clap : 0.0f);
}

void drawClapAndVignette (Canvas& canvas, juce::Colour flash, const SpreadMask& vignette)
{
    if (! vignette.isValid())
    {
        if (! flash.isTransparent())
            canvas.g.fillAll (flash);
        return;
    }

    const auto flashPixel = flash.getPixelARGB();
    auto& pixels = canvas.pixels;
    for (const auto& r : canvas.region)
    {
        const auto area = r.getIntersection (vignette.getBounds()).getIntersection ({ pixels.width, pixels.height });
        for (int row = area.getY(); row < area.getBottom(); ++row)
            pixelBlend::flashAndDarkenRow (pixels.getPixelPointer (area.getX(), row), vignette.row (row) + area.getX() * 3,
                                           flashPixel.getRed(), flashPixel.getAlpha(), area.getWidth() * 3);
    }
}
} // namespace pelmora::room
