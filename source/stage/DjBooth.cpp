#include "DjBooth.h"

#include "FigurePaths.h"
#include "NarrowClip.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"

#include <cmath>

namespace pelmora::djBooth
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

using namespace theme::stage;

// The booth's measures for one frame.
struct Booth
{
    float s;          // unit: 1.25 px at a view height of 420
    float cx;         // centre line of the booth
    float deskTop;
    float shoulderY, headY, lean;
};

Booth measure (const StageFrame& f)
{
    Booth b {};
    b.s = f.H / 420.0f * 1.25f;
    b.cx = f.W / 2.0f;
    b.deskTop = 0.47f * f.H;

    float bob;
    if (f.playing)
    {
        const auto beatFraction = (float) (f.B - std::floor (f.B));
        bob = (std::cos (twoPi * beatFraction) * 0.5f + 0.5f) * (0.7f * f.E + 0.3f) * 5.0f * b.s;
        b.lean = std::sin (pi * (float) f.B) * 3.0f * b.s * f.E;
    }
    else
    {
        bob = std::sin (1.1f * (float) f.T) * 1.2f * b.s;
        b.lean = 0.0f;
    }

    b.shoulderY = 0.4f * bob + 0.385f * f.H;
    b.headY = b.shoulderY - 26.0f * b.s + 0.6f * bob;
    return b;
}

// The late part of the fourth bar of every 16-beat phrase, at high energy.
bool armRaised (const StageFrame& f)
{
    if (! f.playing || f.E <= 0.7f)
        return false;
    const double barOfPhrase = std::floor (std::fmod (f.B, 16.0) * 0.25);
    const double quarterOfBar = f.B / 4.0 - std::floor (f.B / 4.0);
    return barOfPhrase == 3.0 && quarterOfBar > 0.4;
}

juce::Path makeFigure (const StageFrame& f, const Booth& b)
{
    const float s = b.s, cx = b.cx, lean = b.lean;
    const float hw = 46.0f * s;

    juce::Path figure;
    figurePaths::addTorso (figure, cx, hw, b.shoulderY, b.deskTop + 20.0f, 12.0f * s, 0.55f, 2.0f * s);
    figure.addRectangle (cx - 6.0f * s + 0.3f * lean, b.headY + 8.0f * s, 12.0f * s, b.shoulderY - b.headY);
    figure.addEllipse (cx - 14.0f * s + lean, b.headY - 16.0f * s, 28.0f * s, 32.0f * s);

    juce::Path band;
    band.addCentredArc (cx + lean, b.headY - s, 17.0f * s, 18.0f * s, 0.0f, -pi / 2.0f, pi / 2.0f, true);
    juce::Path bandOutline;
    juce::PathStrokeType (3.5f * s).createStrokedPath (bandOutline, band);
    figure.addPath (bandOutline);

    figure.addEllipse (cx - 21.0f * s + lean, b.headY - 4.0f * s, 9.0f * s, 14.0f * s);
    figure.addEllipse (cx + 12.0f * s + lean, b.headY - 4.0f * s, 9.0f * s, 14.0f * s);

    const float swing = f.playing ? std::sin (twoPi * (float) f.B) * 6.0f * s * f.E : 0.0f;
    addArm (figure, s, { cx - 0.8f * hw, b.shoulderY + 8.0f * s }, { cx - 1.25f * hw, b.shoulderY + 34.0f * s },
            { cx - 78.0f * s + swing, b.deskTop - 3.0f });

    if (armRaised (f))
    {
        const auto beatFraction = (float) (f.B - std::floor (f.B));
        addArm (figure, s, { cx + 0.8f * hw, b.shoulderY + 6.0f * s }, { cx + 1.35f * hw, b.shoulderY - 22.0f * s },
                { cx + 1.15f * hw, b.shoulderY - 70.0f * s + 8.0f * s * (std::cos (twoPi * beatFraction) * 0.5f + 0.5f) });
    }
    else
    {
        const float drift = f.playing ? std::sin (0.25f * pi * (float) f.B) * 10.0f * s : 0.0f;
        addArm (figure, s, { cx + 0.8f * hw, b.shoulderY + 8.0f * s }, { cx + 1.2f * hw, b.shoulderY + 36.0f * s },
                { cx + 30.0f * s + drift, b.deskTop - 3.0f });
    }
    return figure;
}

void drawFigure (StageCanvas& canvas, Silhouette& figureDrawing, const StageFrame& f, const Booth& b)
{
    // A thin rim of light on the left, right and top, then the dark silhouette over it.
    const auto rim = f.c1.interpolatedWith (juce::Colours::white, 0.3f).withAlpha (0.3f * f.E + 0.55f);
    figureDrawing.draw (canvas, makeFigure (f, b), { { { -1.6f, 0.0f }, rim }, { { 1.6f, 0.0f }, rim }, { { 0.0f, -1.8f }, rim } },
                        djSilhouette, { -0x4000, -0x4000, 0x8000, 0x8000 });
}

void drawDesk (juce::Graphics& g, const StageFrame& f, const Booth& b)
{
    const float s = b.s;
    const float top = b.deskTop + 4.0f;
    const float left = b.cx - 140.0f * s;
    const float width = 280.0f * s;
    const float height = 0.585f * f.H - b.deskTop - 4.0f; // down to the floor line

    g.setGradientFill (juce::ColourGradient::vertical (deskFrontTop, top, deskFrontBottom, top + height));
    g.fillRect (juce::Rectangle<float> (left, top, width, height));

    g.setColour (deskSlab);
    const juce::Rectangle<float> slab (b.cx - 150.0f * s, b.deskTop - 4.0f, 300.0f * s, 8.0f);
    drawWithin (g, slab, [&] { g.fillRoundedRectangle (slab, 2.0f); });

    g.setColour (f.c1.withAlpha (0.4f * f.pulse[StageFrame::kick] * f.on[StageFrame::kick] * f.E + 0.55f));
    g.fillRect (juce::Rectangle<float> (left, top + 3.0f, width, 2.0f));

    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.setFont (theme::captionFont (9.0f * s));
    g.drawText ("TWK PELMORA", juce::Rectangle<float> (left, top + 8.0f, width, std::max (height - 8.0f, 0.0f)),
                juce::Justification::centred, false);
}

void drawDecks (juce::Graphics& g, const StageFrame& f, const Booth& b)
{
    const float s = b.s;
    for (const float d : { -88.0f, 88.0f })
    {
        const float dx = b.cx + d * s, dy = b.deskTop - 6.0f * s;

        const juce::Rectangle<float> deck (dx - 30.0f * s, dy - 7.0f * s, 60.0f * s, 14.0f * s);
        const juce::Rectangle<float> ring (dx - 27.0f * s, dy - 5.5f * s, 54.0f * s, 11.0f * s);
        drawWithin (g, deck.getUnion (ring).expanded (1.0f), [&]
        {
            g.setColour (platter);
            g.fillEllipse (deck);

            g.setColour (f.c2.withAlpha (0.4f * f.E + 0.45f));
            g.drawEllipse (ring, 1.3f);
        });

        // d itself is the marker's starting phase; it turns at 0.55 revolutions a second while playing
        const auto a = (float) (f.playing ? (double) d + juce::MathConstants<double>::twoPi * 0.55 * f.T : (double) d);
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        const juce::Rectangle<float> marker (dx + 24.0f * s * std::cos (a) - 1.5f, dy + 4.8f * s * std::sin (a) - 1.5f, 3.0f, 3.0f);
        drawWithin (g, marker, [&] { g.fillEllipse (marker); });
    }
}

void drawMixer (juce::Graphics& g, const StageFrame& f, const Booth& b)
{
    const float s = b.s;
    g.setColour (mixer);
    const juce::Rectangle<float> mixerTop (b.cx - 26.0f * s, b.deskTop - 12.0f * s, 52.0f * s, 10.0f * s);
    drawWithin (g, mixerTop, [&] { g.fillRoundedRectangle (mixerTop, 2.0f); });

    for (size_t i = 0; i < 4; ++i)
    {
        const float level = f.playing ? juce::jlimit (0.0f, 1.0f, 0.7f * f.pulse[i] * f.on[i] + 0.3f) : 0.1f;
        g.setColour ((level > 0.75f ? theme::accent : theme::green).withAlpha (0.6f * level + 0.4f));
        g.fillRect (juce::Rectangle<float> (b.cx - 18.0f * s + 10.0f * s * (float) i, b.deskTop - 4.0f * s - 6.0f * s * level,
                                            5.0f * s, 6.0f * s * level + 1.0f));
    }
}
} // namespace

void addArm (juce::Path& figure, float unit, juce::Point<float> shoulder, juce::Point<float> elbow, juce::Point<float> hand)
{
    figurePaths::addLimb (figure, unit, shoulder, elbow, hand);
    figure.addEllipse (hand.x - 6.0f * unit, hand.y - 6.0f * unit, 12.0f * unit, 12.0f * unit);
}

juce::Rectangle<float> bounds (const StageFrame& frame)
{
    const auto booth = measure (frame);
    const float s = booth.s;

    // the figure with its rims either side and above, and the desk with its decks and mixer
    const auto figure = makeFigure (frame, booth).getBounds().expanded (1.6f, 1.8f);
    const auto desk = juce::Rectangle<float>::leftTopRightBottom (booth.cx - 150.0f * s, booth.deskTop - std::max (13.0f * s, 4.0f),
                                                                  booth.cx + 150.0f * s, 0.585f * frame.H);
    return figure.getUnion (desk).expanded (2.0f);
}

void draw (StageCanvas& canvas, Silhouette& figureDrawing, const StageFrame& frame)
{
    auto& g = canvas.g;
    const auto booth = measure (frame);
    drawFigure (canvas, figureDrawing, frame, booth);
    drawDesk (g, frame, booth);
    drawDecks (g, frame, booth);
    drawMixer (g, frame, booth);
}
} // namespace pelmora::djBooth
