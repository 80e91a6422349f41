#include "Lights.h"

#include "stage/raster/GradientPolygon.h"
#include "stage/raster/NarrowClip.h"
#include "theme/Palette.h"

#include <cmath>
#include <limits>
#include <vector>

namespace pelmora::lights
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float outerHalfSpread = 0.075f;
constexpr float coreHalfSpread = 0.0225f;

juce::Point<float> along (juce::Point<float> origin, float angle, float length)
{
    return { origin.x + length * std::sin (angle), origin.y + length * std::cos (angle) };
}

// An angle in steps that move a point at the given distance by one pixel.
float inPixelSteps (float angle, float distance)
{
    return distance > 1.0f ? (float) juce::roundToInt (angle * distance) / distance : angle;
}

// A thin triangle from the lamp, fading out along the beam direction.
void fillCone (Canvas& canvas, const Beam& beam, float halfSpread, juce::Colour colour, float fadeShare)
{
    const juce::ColourGradient fade (colour, beam.lamp, colour.withAlpha (0.0f),
                                     along (beam.lamp, beam.angle, fadeShare * beam.length), false);
    gradientPolygon::fill (canvas.pixels, canvas.region,
                           { beam.lamp, along (beam.lamp, beam.angle - halfSpread, beam.length),
                             along (beam.lamp, beam.angle + halfSpread, beam.length) },
                           fade);
}

float beamIntensity (const StageFrame& f)
{
    if (f.calm)
        return 0.13f * f.energy + 0.05f;
    return 0.32f * f.energy + 0.08f + 0.35f * f.stabHit + 0.2f * f.kickHit * f.energy;
}

double beamPhase (const StageFrame& f)
{
    if (! f.playing)
        return f.time * 0.25;
    return f.beat * juce::MathConstants<double>::pi * (f.calm ? 0.0625 : 0.5);
}

float laserAlpha (const StageFrame& f)
{
    return (0.55f * f.pulse[StageFrame::hats] + 0.12f) * f.energy;
}

juce::Line<float> laserLine (const Lasers& lasers, int i)
{
    const float angle = 0.2625f * (float) i - 1.05f + lasers.sweep;
    return { lasers.origin, along (lasers.origin, angle, lasers.length) };
}

// The rows of a convex polygon in bands of bandHeight, each band's part as the
// smallest rectangle holding it, grown by margin.
void addBands (juce::RectangleList<int>& area, std::initializer_list<juce::Point<float>> polygon, float margin)
{
    constexpr float bandHeight = 64.0f;
    const std::vector<juce::Point<float>> corners (polygon);
    float top = corners.front().y, bottom = top;
    for (const auto& p : corners)
    {
        top = std::min (top, p.y);
        bottom = std::max (bottom, p.y);
    }

    for (float y0 = top; y0 < bottom; y0 += bandHeight)
    {
        const float y1 = std::min (y0 + bandHeight, bottom);
        float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
        const auto include = [&] (float x) { left = std::min (left, x); right = std::max (right, x); };

        for (size_t i = 0; i < corners.size(); ++i)
        {
            const auto a = corners[i], b = corners[(i + 1) % corners.size()];
            if (a.y >= y0 && a.y <= y1)
                include (a.x);
            for (const float y : { y0, y1 })
                if ((a.y - y) * (b.y - y) < 0.0f)
                    include (a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
        }

        if (left <= right)
            area.add (juce::Rectangle<float>::leftTopRightBottom (left, y0, right, y1).expanded (margin).getSmallestIntegerContainer());
    }
}
} // namespace

Beams beamsOf (const StageFrame& f)
{
    const float intensity = beamIntensity (f);
    const float lampY = 0.085f * f.height + 12.0f * f.scale;
    const double phase = beamPhase (f);
    const float spread = (0.65f * f.energy + 0.35f) * (f.calm ? 0.5f : 1.0f);
    const float length = 1.2f * f.height;

    Beams beams;
    for (int i = 0; i < numLamps; ++i)
    {
        const float side = i >= 3 ? 1.0f : -1.0f;
        const float t = (float) (i < 3 ? 2 - i : i - 3); // 0 for the middle lamps, 2 for the outer ones
        const auto swing = (float) (std::sin (0.8 * (double) t + phase) * 0.3 + 0.12);

        auto& beam = beams[(size_t) i];
        beam.lamp = { lampCentreX (i, f.width), lampY };
        beam.length = length;
        beam.glowRadius = 16.0f * f.scale;
        beam.angle = inPixelSteps (swing * spread * side - 0.06f * side * t, length);

        const auto colour = (i % 2 == 0) ? f.primary : f.secondary;
        const auto coreColour = colour.interpolatedWith (juce::Colours::white, 0.45f);
        beam.cone = colour.withAlpha (std::min (0.75f * intensity, 1.0f));
        beam.core = coreColour.withAlpha (std::min (0.8f * intensity, 1.0f));
        beam.glow = coreColour.withAlpha (std::min (intensity + 0.35f, 1.0f));
    }
    return beams;
}

Lasers lasersOf (const StageFrame& f)
{
    Lasers lasers;
    lasers.shown = f.partOn[StageFrame::hats] > 0.0f && f.playing && ! f.calm && laserAlpha (f) >= 0.01f;
    if (! lasers.shown)
        return lasers;

    const float alpha = laserAlpha (f);
    lasers.origin = { f.width / 2.0f, 0.09f * f.height };
    lasers.length = 1.5f * f.height;
    lasers.outerWidth = 4.0f * f.scale;
    lasers.coreWidth = 1.2f * f.scale;
    lasers.sweep = inPixelSteps (0.35f * std::sin (0.5f * pi * (float) f.beat), lasers.length);
    lasers.outer = theme::stage::laser.withAlpha (0.35f * alpha);
    lasers.core = theme::stage::laser.interpolatedWith (juce::Colours::white, 0.5f).withAlpha (alpha);
    return lasers;
}

void drawBeams (Canvas& canvas, const Beams& beams)
{
    auto& g = canvas.g;
    for (const auto& beam : beams)
    {
        fillCone (canvas, beam, outerHalfSpread, beam.cone, 0.95f);
        fillCone (canvas, beam, coreHalfSpread, beam.core, 0.7f);

        const float r = beam.glowRadius;
        g.setGradientFill (juce::ColourGradient (beam.glow, beam.lamp, beam.glow.withAlpha (0.0f), beam.lamp.translated (r, 0.0f), true));
        const juce::Rectangle<float> glow (beam.lamp.x - r, beam.lamp.y - r, 2.0f * r, 2.0f * r);
        drawWithin (g, glow, [&] { g.fillEllipse (glow); });
    }
}

juce::RectangleList<int> coneFootprint (const Beam& beam)
{
    // the outer cone holds the core
    juce::RectangleList<int> area;
    addBands (area, { beam.lamp, along (beam.lamp, beam.angle - outerHalfSpread, beam.length), along (beam.lamp, beam.angle + outerHalfSpread, beam.length) }, 2.0f);
    return area;
}

juce::Rectangle<int> glowFootprint (const Beam& beam)
{
    const float r = beam.glowRadius;
    return juce::Rectangle<float> (beam.lamp.x - r, beam.lamp.y - r, 2.0f * r, 2.0f * r).expanded (2.0f).getSmallestIntegerContainer();
}

// The lasers stay with the renderer: lines a few pixels wide are nearly all
// edge, which its edge table covers for less than gradientPolygon's smoothing.
void drawLasers (juce::Graphics& g, const Lasers& lasers)
{
    if (! lasers.shown)
        return;

    for (int i = 0; i < numLasers; ++i)
    {
        const auto beam = laserLine (lasers, i);

        g.setGradientFill (juce::ColourGradient (lasers.outer, beam.getStart(), lasers.outer.withAlpha (0.0f), beam.getEnd(), false));
        const auto lineBounds = juce::Rectangle<float> (beam.getStart(), beam.getEnd()).expanded (0.75f * lasers.outerWidth);
        drawWithin (g, lineBounds, [&] { g.drawLine (beam, lasers.outerWidth); });

        g.setGradientFill (juce::ColourGradient (lasers.core, beam.getStart(), lasers.core.withAlpha (0.0f), beam.getEnd(), false));
        drawWithin (g, lineBounds, [&] { g.drawLine (beam, lasers.coreWidth); });
    }
}

juce::RectangleList<int> lasersFootprint (const Lasers& lasers)
{
    juce::RectangleList<int> area;
    if (! lasers.shown)
        return area;

    for (int i = 0; i < numLasers; ++i)
    {
        const auto beam = laserLine (lasers, i);
        const auto across = juce::Point<float> (beam.getEnd().y - beam.getStart().y, beam.getStart().x - beam.getEnd().x)
            * (0.5f * lasers.outerWidth / std::max (beam.getLength(), 1.0f));
        addBands (area, { beam.getStart() + across, beam.getEnd() + across, beam.getEnd() - across, beam.getStart() - across }, 2.0f);
    }
    return area;
}

namespace
{
void addAll (std::vector<juce::Rectangle<int>>& area, const juce::RectangleList<int>& rects)
{
    area.insert (area.end(), rects.begin(), rects.end());
}
} // namespace

void addChangedArea (std::vector<juce::Rectangle<int>>& area, const Beams& before, const Beams& after)
{
    for (size_t i = 0; i < before.size(); ++i)
    {
        const auto& was = before[i];
        const auto& is = after[i];
        if (was != is)
        {
            addAll (area, coneFootprint (was));
            addAll (area, coneFootprint (is));
        }
        if (was.glow != is.glow || was.lamp != is.lamp)
        {
            area.push_back (glowFootprint (was));
            area.push_back (glowFootprint (is));
        }
    }
}

void addChangedArea (std::vector<juce::Rectangle<int>>& area, const Lasers& before, const Lasers& after)
{
    if (before == after)
        return;
    addAll (area, lasersFootprint (before));
    addAll (area, lasersFootprint (after));
}
} // namespace pelmora::lights
