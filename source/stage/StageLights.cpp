// The moving lights: the six lamp beams and the laser fan.
#include "StageLayers.h"

#include "NarrowClip.h"

#include <cmath>

namespace pelmora::stageLayers
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr int numLamps = 6;
constexpr int numLasers = 9;
const juce::Colour laserColour { 0xff5cff8a };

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

float beamIntensity (const StageFrame& f)
{
    if (f.calm)
        return 0.13f * f.E + 0.05f;
    return 0.32f * f.E + 0.08f + 0.35f * f.stabHit + 0.2f * f.kickHit * f.E;
}

double beamPhase (const StageFrame& f)
{
    if (! f.playing)
        return f.T * 0.25;
    return f.B * juce::MathConstants<double>::pi * (f.calm ? 0.0625 : 0.5);
}
} // namespace

void drawBeams (juce::Graphics& g, const StageFrame& f)
{
    const float lampY = 0.085f * f.H + 12.0f;
    const float length = 1.2f * f.H;
    const double phase = beamPhase (f);
    const float intensity = beamIntensity (f);
    const float spread = (0.65f * f.E + 0.35f) * (f.calm ? 0.5f : 1.0f);

    for (int i = 0; i < numLamps; ++i)
    {
        const juce::Point<float> lamp (lampCentreX (i, f.W), lampY);
        const float side = i >= 3 ? 1.0f : -1.0f;
        const float t = (float) (i < 3 ? 2 - i : i - 3); // 0 for the middle lamps, 2 for the outer ones

        const auto swing = (float) (std::sin (0.8 * (double) t + phase) * 0.3 + 0.12);
        const float angle = swing * spread * side - 0.06f * side * t;

        const auto beamColour = (i % 2 == 0) ? f.c1 : f.c2;
        const auto coreColour = beamColour.interpolatedWith (juce::Colours::white, 0.45f);

        fillCone (g, lamp, angle, length, 0.075f, beamColour, std::min (0.75f * intensity, 1.0f), 0.95f);
        fillCone (g, lamp, angle, length, 0.0225f, coreColour, std::min (0.8f * intensity, 1.0f), 0.7f);

        g.setGradientFill (juce::ColourGradient (coreColour.withAlpha (std::min (intensity + 0.35f, 1.0f)), lamp,
                                                 coreColour.withAlpha (0.0f), lamp.translated (16.0f, 0.0f), true));
        const juce::Rectangle<float> glow (lamp.x - 16.0f, lamp.y - 16.0f, 32.0f, 32.0f);
        drawWithin (g, glow, [&] { g.fillEllipse (glow); });
    }
}

void drawLasers (juce::Graphics& g, const StageFrame& f)
{
    const float alpha = (0.55f * f.pulse[StageFrame::hats] + 0.12f) * f.E;
    if (alpha < 0.01f)
        return;

    const juce::Point<float> origin (f.W / 2.0f, 0.09f * f.H);
    const float sweep = std::sin (0.5f * pi * (float) f.B);
    const auto coreColour = laserColour.interpolatedWith (juce::Colours::white, 0.5f);

    for (int i = 0; i < numLasers; ++i)
    {
        const float angle = 0.2625f * (float) i - 1.05f + 0.35f * sweep;
        const juce::Line<float> beam (origin, along (origin, angle, 1.5f * f.H));

        g.setGradientFill (juce::ColourGradient (laserColour.withAlpha (0.35f * alpha), beam.getStart(),
                                                 laserColour.withAlpha (0.0f), beam.getEnd(), false));
        const auto lineBounds = juce::Rectangle<float> (beam.getStart(), beam.getEnd()).expanded (3.0f);
        drawWithin (g, lineBounds, [&] { g.drawLine (beam, 4.0f); });

        g.setGradientFill (juce::ColourGradient (coreColour.withAlpha (alpha), beam.getStart(),
                                                 coreColour.withAlpha (0.0f), beam.getEnd(), false));
        drawWithin (g, lineBounds, [&] { g.drawLine (beam, 1.2f); });
    }
}
} // namespace pelmora::stageLayers
