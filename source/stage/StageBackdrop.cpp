// The back of the room: wall, LED wall, light spill, truss and lamps; and the haze.
#include "StageLayers.h"

#include "NarrowClip.h"
#include "theme/Palette.h"

#include <cmath>

namespace pelmora::stageLayers
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr int ledColumns = 40;
constexpr int ledRows = 13;


float cellBrightness (const StageFrame& f, float u, float v, float wave, float columnLevel)
{
    float brightness;
    if (! f.playing)
        brightness = 0.05f * wave + 0.05f;
    else if (f.calm)
        brightness = 0.14f * wave * f.E + 0.05f;
    else
        brightness = (1.0f - 1.4f * std::abs (u - 0.5f)) * 0.45f * f.kickHit + 0.22f * wave * f.E + 0.06f;

    if (f.playing && columnLevel > 1.0f - v)
        brightness += 0.35f; // the equaliser bar rising from the bottom row

    return juce::jlimit (0.0f, 1.0f, brightness);
}

void drawLedWall (juce::Graphics& g, const StageFrame& f)
{
    const float x0 = 0.22f * f.W, y0 = 0.12f * f.H;
    const float wallW = 0.56f * f.W, wallH = 0.34f * f.H;

    g.setColour (theme::stage::ledFrame);
    g.fillRect (juce::Rectangle<float> (x0 - 4.0f, y0 - 4.0f, std::max (wallW + 8.0f, 0.0f), std::max (wallH + 8.0f, 0.0f)));

    const float cw = wallW / (float) ledColumns, ch = wallH / (float) ledRows;
    const float kickLift = 0.4f * f.kickHit + 0.6f;
    const float B = (float) f.B, T = (float) f.T;
    const bool equaliser = f.playing && ! f.calm;

    for (int i = 0; i < ledColumns; ++i)
    {
        const float u = (float) i / (float) (ledColumns - 1);
        const float columnLevel = equaliser
            ? (std::abs (std::sin (0.5f * pi * B + 1.7f * (float) i)) * 0.75f + 0.25f) * (0.7f * f.E + 0.3f) * kickLift
            : 0.0f;

        for (int j = 0; j < ledRows; ++j)
        {
            const float v = (float) j / (float) (ledRows - 1);
            const float wave = std::sin (1.5f * std::sin (0.7f * T + 4.0f * v) + 9.0f * u - 2.2f * T) * 0.5f + 0.5f;

            g.setColour (f.c1.interpolatedWith (f.c2, 0.3f * v + 0.7f * u)
                             .withAlpha (cellBrightness (f, u, v, wave, columnLevel)));
            g.fillRect (juce::Rectangle<float> (x0 + (float) i * cw + 0.8f, y0 + (float) j * ch + 0.8f, cw - 1.6f, ch - 1.6f));
        }
    }
}

void drawGlow (StageCanvas& canvas, const StageFrame& f, TintedMask& glowMask)
{
    if (glowMask.isValid())
        glowMask.draw (canvas, glowColour (f), 0, 0);
}

void drawTruss (juce::Graphics& g, const StageFrame& f)
{
    const float y1 = 0.035f * f.H, y2 = 0.085f * f.H;

    g.setColour (theme::stage::truss);
    g.fillRect (juce::Rectangle<float> (0.0f, y1 - 2.0f, f.W, 4.0f));
    g.fillRect (juce::Rectangle<float> (0.0f, y2 - 2.0f, f.W, 4.0f));

    juce::Path lattice;
    for (int x = 0; (float) x < f.W; x += 22)
    {
        const auto fx = (float) x;
        lattice.startNewSubPath (fx, y1);
        lattice.lineTo (fx + 11.0f, y2);
        lattice.lineTo (fx + 22.0f, y1);
    }
    drawWithin (g, lattice.getBounds().expanded (1.0f), [&] { g.strokePath (lattice, juce::PathStrokeType (1.4f)); });

    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRect (juce::Rectangle<float> (0.0f, y1 - 2.0f, f.W, 1.0f));

    for (int j = 0; j < 6; ++j)
    {
        const juce::Rectangle<float> lamp (lampCentreX (j, f.W) - 11.0f, y2, 22.0f, 15.0f);
        drawWithin (g, lamp.expanded (1.0f), [&]
        {
            g.setColour (theme::stage::lampBody);
            g.fillRoundedRectangle (lamp, 4.0f);
            g.setColour (theme::stage::lampOutline);
            g.drawRoundedRectangle (lamp, 4.0f, 1.0f);
        });
    }
}
} // namespace

juce::Colour glowColour (const StageFrame& f)
{
    const float alpha = std::min ((0.5f * f.kickHit + 0.5f) * 0.25f * f.E + 0.1f + 0.3f * f.kickHit * f.E, 1.0f);
    return f.c1.withAlpha (alpha);
}

juce::Rectangle<int> ledWallBounds (const StageFrame& f)
{
    // the wall with its frame, four pixels wide
    return juce::Rectangle<float> (0.22f * f.W - 4.0f, 0.12f * f.H - 4.0f, 0.56f * f.W + 8.0f, 0.34f * f.H + 8.0f)
               .getSmallestIntegerContainer().expanded (1);
}

HazePlacement hazePlacement (const StageFrame& f, int layer, int layerWidth, float alpha)
{
    // Whole-pixel drift, so the tiles are blitted without resampling.
    const double speed = layer == 0 ? 9.0 : -14.0;
    const int offset = layerWidth > 0 ? (int) std::fmod (speed * f.T * ((double) f.E + 0.6), (double) layerWidth) : 0;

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

void drawBackdrop (StageCanvas& canvas, const StageFrame& frame, const juce::Image& backdropImage, TintedMask& glowMask)
{
    auto& g = canvas.g;
    if (backdropImage.isValid())
    {
        g.setOpacity (1.0f); // images are drawn with the alpha of the current colour
        g.drawImageAt (backdropImage, 0, 0);
    }

    drawLedWall (g, frame);
    drawGlow (canvas, frame, glowMask);
    drawTruss (g, frame);
}

void drawHaze (StageCanvas& canvas, const StageFrame& f, TintedMask& hazeLayer, int layer, float alpha)
{
    if (! hazeLayer.isValid())
        return;

    const int iw = hazeLayer.getWidth();
    const auto placement = hazePlacement (f, layer, iw, alpha);
    for (int x = placement.x, right = (int) f.W; x < right; x += iw)
        hazeLayer.draw (canvas, placement.colour, x, placement.y);
}

void drawClapAndVignette (StageCanvas& canvas, const StageFrame& f, const SpreadMask& vignette)
{
    const auto flash = clapFlash (f);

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
