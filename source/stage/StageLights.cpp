// The moving lights: the six lamp beams and the laser fan.
#include "StageLayers.h"

#include "NarrowClip.h"
#include "theme/Palette.h"

#include <cmath>
#include <limits>
#include <vector>

namespace pelmora::stageLayers
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr int numLamps = 6;
constexpr int numLasers = 9;

juce::Point<float> along (juce::Point<float> origin, float angle, float length)
{
    return { origin.x + length * std::sin (angle), origin.y + length * std::cos (angle) };
}

// A thin triangle from the lamp, fading out along the beam direction.
void fillCone (juce::Graphics& g, juce::Point<float> lamp, float angle, float length, float halfSpread,
               juce::Colour colour, float startAlpha, float fadeShare)
{
    juce::Path cone;
    cone.addTriangle (lamp, along (lamp, angle - halfSpread, length), along (lamp, angle + halfSpread, length));

    g.setGradientFill (juce::ColourGradient (colour.withAlpha (startAlpha), lamp,
                                             colour.withAlpha (0.0f), along (lamp, angle, fadeShare * length), false));
    fillPathWithin (g, cone);
}

} // namespace

float beamIntensity (const StageFrame& f)
{
    if (f.calm)
        return 0.13f * f.E + 0.05f;
    return 0.32f * f.E + 0.08f + 0.35f * f.stabHit + 0.2f * f.kickHit * f.E;
}

namespace
{
double beamPhase (const StageFrame& f)
{
    if (! f.playing)
        return f.T * 0.25;
    return f.B * juce::MathConstants<double>::pi * (f.calm ? 0.0625 : 0.5);
}
} // namespace

namespace
{
// Where lamp i's beam points in the frame.
struct Beam
{
    juce::Point<float> lamp;
    float angle;
    float length;
};

Beam beamOf (const StageFrame& f, int i)
{
    const float lampY = 0.085f * f.H + 12.0f;
    const double phase = beamPhase (f);
    const float spread = (0.65f * f.E + 0.35f) * (f.calm ? 0.5f : 1.0f);
    const float side = i >= 3 ? 1.0f : -1.0f;
    const float t = (float) (i < 3 ? 2 - i : i - 3); // 0 for the middle lamps, 2 for the outer ones

    const auto swing = (float) (std::sin (0.8 * (double) t + phase) * 0.3 + 0.12);
    return { { lampCentreX (i, f.W), lampY }, swing * spread * side - 0.06f * side * t, 1.2f * f.H };
}

constexpr float outerHalfSpread = 0.075f;

float laserAlpha (const StageFrame& f)
{
    return (0.55f * f.pulse[StageFrame::hats] + 0.12f) * f.E;
}

juce::Line<float> laserLine (const StageFrame& f, int i)
{
    const juce::Point<float> origin (f.W / 2.0f, 0.09f * f.H);
    const float sweep = std::sin (0.5f * pi * (float) f.B);
    const float angle = 0.2625f * (float) i - 1.05f + 0.35f * sweep;
    return { origin, along (origin, angle, 1.5f * f.H) };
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

void drawBeams (juce::Graphics& g, const StageFrame& f)
{
    const float intensity = beamIntensity (f);

    for (int i = 0; i < numLamps; ++i)
    {
        const auto beam = beamOf (f, i);
        const auto lamp = beam.lamp;

        const auto beamColour = (i % 2 == 0) ? f.c1 : f.c2;
        const auto coreColour = beamColour.interpolatedWith (juce::Colours::white, 0.45f);

        fillCone (g, lamp, beam.angle, beam.length, outerHalfSpread, beamColour, std::min (0.75f * intensity, 1.0f), 0.95f);
        fillCone (g, lamp, beam.angle, beam.length, 0.0225f, coreColour, std::min (0.8f * intensity, 1.0f), 0.7f);

        g.setGradientFill (juce::ColourGradient (coreColour.withAlpha (std::min (intensity + 0.35f, 1.0f)), lamp,
                                                 coreColour.withAlpha (0.0f), lamp.translated (16.0f, 0.0f), true));
        const juce::Rectangle<float> glow (lamp.x - 16.0f, lamp.y - 16.0f, 32.0f, 32.0f);
        drawWithin (g, glow, [&] { g.fillEllipse (glow); });
    }
}

juce::RectangleList<int> beamsFootprint (const StageFrame& f)
{
    juce::RectangleList<int> area;
    for (int i = 0; i < numLamps; ++i)
    {
        // the outer cone holds the core
        const auto beam = beamOf (f, i);
        addBands (area, { beam.lamp, along (beam.lamp, beam.angle - outerHalfSpread, beam.length),
                          along (beam.lamp, beam.angle + outerHalfSpread, beam.length) }, 2.0f);
    }
    return area;
}

juce::RectangleList<int> lampGlowsFootprint (const StageFrame& f)
{
    juce::RectangleList<int> area;
    for (int i = 0; i < numLamps; ++i)
    {
        const auto lamp = beamOf (f, i).lamp;
        area.add (juce::Rectangle<float> (lamp.x - 16.0f, lamp.y - 16.0f, 32.0f, 32.0f).expanded (2.0f).getSmallestIntegerContainer());
    }
    return area;
}

bool lasersShown (const StageFrame& f)
{
    return f.on[StageFrame::hats] > 0.0f && f.playing && ! f.calm && laserAlpha (f) >= 0.01f;
}

void drawLasers (juce::Graphics& g, const StageFrame& f)
{
    if (! lasersShown (f))
        return;

    const float alpha = laserAlpha (f);
    const auto coreColour = theme::stage::laser.interpolatedWith (juce::Colours::white, 0.5f);

    for (int i = 0; i < numLasers; ++i)
    {
        const auto beam = laserLine (f, i);

        g.setGradientFill (juce::ColourGradient (theme::stage::laser.withAlpha (0.35f * alpha), beam.getStart(),
                                                 theme::stage::laser.withAlpha (0.0f), beam.getEnd(), false));
        const auto lineBounds = juce::Rectangle<float> (beam.getStart(), beam.getEnd()).expanded (3.0f);
        drawWithin (g, lineBounds, [&] { g.drawLine (beam, 4.0f); });

        g.setGradientFill (juce::ColourGradient (coreColour.withAlpha (alpha), beam.getStart(),
                                                 coreColour.withAlpha (0.0f), beam.getEnd(), false));
        drawWithin (g, lineBounds, [&] { g.drawLine (beam, 1.2f); });
    }
}

juce::RectangleList<int> lasersFootprint (const StageFrame& f)
{
    juce::RectangleList<int> area;
    if (! lasersShown (f))
        return area;

    for (int i = 0; i < numLasers; ++i)
    {
        const auto beam = laserLine (f, i);
        const auto across = juce::Point<float> (beam.getEnd().y - beam.getStart().y, beam.getStart().x - beam.getEnd().x)
                            * (2.0f / std::max (beam.getLength(), 1.0f));
        addBands (area, { beam.getStart() + across, beam.getEnd() + across, beam.getEnd() - across, beam.getStart() - across }, 2.0f);
    }
    return area;
}
} // namespace pelmora::stageLayers
