// The room's light and air: the spill, the haze, the flash and the vignette.
#include "StageLayers.h"

#include "NarrowClip.h"
#include "StageLights.h"
#include "theme/Palette.h"

#include <cmath>

namespace pelmora::stageLayers
{
juce::Colour glowColour (const StageFrame& f)
{
    const float alpha = std::min ((0.5f * f.kickHit + 0.5f) * 0.25f * f.E + 0.1f + 0.3f * f.kickHit * f.E, 1.0f);
    return f.c1.withAlpha (alpha);
}

HazePlacement hazePlacement (const StageFrame& f, int layer, int layerWidth)
{
    // Whole-pixel drift, so the tiles are blitted without resampling.
    const double speed = layer == 0 ? 9.0 : -14.0;
    const int offset = layerWidth > 0 ? (int) std::fmod (speed * f.T * ((double) f.E + 0.6), (double) layerWidth) : 0;
    const float alpha = layer == 0 ? 0.3f * f.E + 0.3f : 0.25f * f.E + 0.22f;

    HazePlacement placement;
    placement.x = offset <= 0 ? offset : offset - layerWidth;
    placement.y = juce::roundToInt ((layer == 0 ? 0.16f : 0.48f) * f.H);
    placement.colour = f.c1.interpolatedWith (juce::Colours::white, 0.55f).withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
    return placement;
}

juce::Colour clapFlash (const StageFrame& f)
{
    const float clap = f.pulse[StageFrame::clap];
    const bool flash = f.on[StageFrame::clap] > 0.0f && clap > 0.01f && ! f.calm;
    return juce::Colours::white.withAlpha (flash ? 0.17f * clap : 0.0f);
}

void drawTruss (juce::Graphics& g, float W, float H)
{
    const float y1 = 0.035f * H, y2 = 0.085f * H;

    g.setColour (theme::stage::truss);
    g.fillRect (juce::Rectangle<float> (0.0f, y1 - 2.0f, W, 4.0f));
    g.fillRect (juce::Rectangle<float> (0.0f, y2 - 2.0f, W, 4.0f));

    juce::Path lattice;
    for (int x = 0; (float) x < W; x += 22)
    {
        const auto fx = (float) x;
        lattice.startNewSubPath (fx, y1);
        lattice.lineTo (fx + 11.0f, y2);
        lattice.lineTo (fx + 22.0f, y1);
    }
    drawWithin (g, lattice.getBounds().expanded (1.0f), [&] { g.strokePath (lattice, juce::PathStrokeType (1.4f)); });

    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRect (juce::Rectangle<float> (0.0f, y1 - 2.0f, W, 1.0f));

    for (int j = 0; j < stageLights::numLamps; ++j)
    {
        const juce::Rectangle<float> lamp (stageLights::lampCentreX (j, W) - 11.0f, y2, 22.0f, 15.0f);
        drawWithin (g, lamp.expanded (1.0f), [&] {
            g.setColour (theme::stage::lampBody);
            g.fillRoundedRectangle (lamp, 4.0f);
            g.setColour (theme::stage::lampOutline);
            g.drawRoundedRectangle (lamp, 4.0f, 1.0f);
        });
    }
}

juce::Rectangle<int> trussBounds (float W, float H)
{
    // the two bars, the lattice between them and the lamps hanging from the lower one
    return juce::Rectangle<float>::leftTopRightBottom (0.0f, 0.035f * H - 3.0f, W, 0.085f * H + 17.0f).getSmallestIntegerContainer();
}

void drawGlow (StageCanvas& canvas, TintedMask& glowMask, juce::Colour colour)
{
    if (glowMask.isValid())
        glowMask.draw (canvas, colour, 0, 0);
}

void drawHaze (StageCanvas& canvas, TintedMask& hazeLayer, const HazePlacement& placement)
{
    if (! hazeLayer.isValid())
        return;

    const int iw = hazeLayer.getWidth();
    for (int x = placement.x, right = canvas.pixels.width; x < right; x += iw)
        hazeLayer.draw (canvas, placement.colour, x, placement.y);
}

void drawClapAndVignette (StageCanvas& canvas, juce::Colour flash, const SpreadMask& vignette)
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
} // namespace pelmora::stageLayers
