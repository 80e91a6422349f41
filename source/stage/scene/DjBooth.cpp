#include "DjBooth.h"

#include "FigurePaths.h"
#include "stage/raster/NarrowClip.h"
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

float whole (float x)
{
    return (float) juce::roundToInt (x);
}

// The booth's measures at the view's size.
struct Booth
{
    float s;  // unit: 1.25 px at a view height of 420
    float cx; // centre line of the booth
    float deskTop;

    explicit Booth (const Pose& p) : s (p.height / 420.0f * 1.25f), cx (p.width / 2.0f), deskTop (0.47f * p.height) {}
};

// The late part of the fourth bar of every 16-beat phrase, at high energy.
bool armRaised (const StageFrame& f)
{
    if (! f.playing || f.energy <= 0.7f)
        return false;
    const double barOfPhrase = std::floor (std::fmod (f.beat, 16.0) * 0.25);
    const double quarterOfBar = f.beat / 4.0 - std::floor (f.beat / 4.0);
    return barOfPhrase == 3.0 && quarterOfBar > 0.4;
}

void placeFigure (Pose& p, const StageFrame& f, const Booth& b)
{
    const float s = b.s;
    float bob;
    if (f.playing)
    {
        const auto beatFraction = (float) (f.beat - std::floor (f.beat));
        bob = (std::cos (twoPi * beatFraction) * 0.5f + 0.5f) * (0.7f * f.energy + 0.3f) * 5.0f * s;
        p.lean = whole (std::sin (pi * (float) f.beat) * 3.0f * s * f.energy);
        p.swing = whole (std::sin (twoPi * (float) f.beat) * 6.0f * s * f.energy);
        p.drift = whole (std::sin (0.25f * pi * (float) f.beat) * 10.0f * s);
        p.raisedLift = whole (8.0f * s * (std::cos (twoPi * beatFraction) * 0.5f + 0.5f));
    }
    else
    {
        bob = std::sin (1.1f * (float) f.time) * 1.2f * s;
    }

    p.shoulderY = whole (0.4f * bob + 0.385f * f.height);
    p.headY = whole (0.4f * bob + 0.385f * f.height - 26.0f * s + 0.6f * bob);
    p.armRaised = armRaised (f);
    if (! p.armRaised)
        p.raisedLift = 0.0f;
}

void placeDesk (Pose& p, const StageFrame& f, const Booth& b)
{
    const float s = b.s;
    p.kickLine = f.primary.withAlpha (0.4f * f.pulse[StageFrame::kick] * f.partOn[StageFrame::kick] * f.energy + 0.55f);
    p.ring = f.secondary.withAlpha (0.4f * f.energy + 0.45f);

    const float deckOffsets[] = { -88.0f, 88.0f };
    for (size_t i = 0; i < 2; ++i)
    {
        const float d = deckOffsets[i];
        const float dx = b.cx + d * s, dy = b.deskTop - 6.0f * s;
        // d itself is the marker's starting phase; it turns at 0.55 revolutions a second while playing
        const auto a = (float) (f.playing ? (double) d + juce::MathConstants<double>::twoPi * 0.55 * f.time : (double) d);
        p.markers[i] = { whole (dx + 24.0f * s * std::cos (a)), whole (dy + 4.8f * s * std::sin (a)) };
    }

    // the bars' heights in whole pixels
    const float fullHeight = 6.0f * s;
    for (size_t i = 0; i < p.levels.size(); ++i)
    {
        const float level = f.playing ? juce::jlimit (0.0f, 1.0f, 0.7f * f.pulse[i] * f.partOn[i] + 0.3f) : 0.1f;
        p.levels[i] = fullHeight > 0.0f ? whole (level * fullHeight) / fullHeight : level;
    }
}

juce::Path makeFigure (const Pose& p, const Booth& b)
{
    const float s = b.s, cx = b.cx, lean = p.lean;
    const float hw = 46.0f * s;

    juce::Path figure;
    figurePaths::addTorso (figure, cx, hw, p.shoulderY, b.deskTop + 20.0f * p.scale, 12.0f * s, 0.55f, 2.0f * s);
    figure.addRectangle (cx - 6.0f * s + 0.3f * lean, p.headY + 8.0f * s, 12.0f * s, p.shoulderY - p.headY);
    figure.addEllipse (cx - 14.0f * s + lean, p.headY - 16.0f * s, 28.0f * s, 32.0f * s);

    juce::Path band;
    band.addCentredArc (cx + lean, p.headY - s, 17.0f * s, 18.0f * s, 0.0f, -pi / 2.0f, pi / 2.0f, true);
    juce::Path bandOutline;
    juce::PathStrokeType (3.5f * s).createStrokedPath (bandOutline, band);
    figure.addPath (bandOutline);

    figure.addEllipse (cx - 21.0f * s + lean, p.headY - 4.0f * s, 9.0f * s, 14.0f * s);
    figure.addEllipse (cx + 12.0f * s + lean, p.headY - 4.0f * s, 9.0f * s, 14.0f * s);

    addArm (figure, s, { cx - 0.8f * hw, p.shoulderY + 8.0f * s }, { cx - 1.25f * hw, p.shoulderY + 34.0f * s },
            { cx - 78.0f * s + p.swing, b.deskTop - 3.0f * p.scale });

    if (p.armRaised)
        addArm (figure, s, { cx + 0.8f * hw, p.shoulderY + 6.0f * s }, { cx + 1.35f * hw, p.shoulderY - 22.0f * s },
                { cx + 1.15f * hw, p.shoulderY - 70.0f * s + p.raisedLift });
    else
        addArm (figure, s, { cx + 0.8f * hw, p.shoulderY + 8.0f * s }, { cx + 1.2f * hw, p.shoulderY + 36.0f * s },
                { cx + 30.0f * s + p.drift, b.deskTop - 3.0f * p.scale });
    return figure;
}

void drawFigure (Canvas& canvas, Silhouette& figureDrawing, const Pose& p, const Booth& b)
{
    // A thin rim of light on the left, right and top, then the dark silhouette over it.
    const float side = 1.6f * p.scale, top = 1.8f * p.scale;
    figureDrawing.draw (canvas, makeFigure (p, b), { { { -side, 0.0f }, p.rim }, { { side, 0.0f }, p.rim }, { { 0.0f, -top }, p.rim } },
                        djSilhouette, { -0x4000, -0x4000, 0x8000, 0x8000 });
}

void drawDesk (juce::Graphics& g, const Pose& p, const Booth& b)
{
    const float s = b.s, px = p.scale;
    const float top = b.deskTop + 4.0f * px;
    const float left = b.cx - 140.0f * s;
    const float width = 280.0f * s;
    const float height = 0.585f * p.height - b.deskTop - 4.0f * px; // down to the floor line

    g.setGradientFill (juce::ColourGradient::vertical (deskFrontTop, top, deskFrontBottom, top + height));
    g.fillRect (juce::Rectangle<float> (left, top, width, height));

    g.setColour (deskSlab);
    const juce::Rectangle<float> slab (b.cx - 150.0f * s, b.deskTop - 4.0f * px, 300.0f * s, 8.0f * px);
    drawWithin (g, slab, [&] { g.fillRoundedRectangle (slab, 2.0f * px); });

    g.setColour (p.kickLine);
    g.fillRect (juce::Rectangle<float> (left, top + 3.0f * px, width, 2.0f * px));

    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.setFont (theme::captionFont (9.0f * s));
    g.drawText ("TWK PELMORA", juce::Rectangle<float> (left, top + 8.0f * px, width, std::max (height - 8.0f * px, 0.0f)),
                juce::Justification::centred, false);
}

void drawDecks (juce::Graphics& g, const Pose& p, const Booth& b)
{
    const float s = b.s, px = p.scale;
    const float deckOffsets[] = { -88.0f, 88.0f };
    for (size_t i = 0; i < 2; ++i)
    {
        const float dx = b.cx + deckOffsets[i] * s, dy = b.deskTop - 6.0f * s;

        const juce::Rectangle<float> deck (dx - 30.0f * s, dy - 7.0f * s, 60.0f * s, 14.0f * s);
        const juce::Rectangle<float> ring (dx - 27.0f * s, dy - 5.5f * s, 54.0f * s, 11.0f * s);
        drawWithin (g, deck.getUnion (ring).expanded (px), [&] {
            g.setColour (platter);
            g.fillEllipse (deck);

            g.setColour (p.ring);
            g.drawEllipse (ring, 1.3f * px);
        });

        g.setColour (juce::Colours::white.withAlpha (0.7f));
        const auto marker = juce::Rectangle<float> (3.0f * px, 3.0f * px).withCentre (p.markers[i]);
        drawWithin (g, marker, [&] { g.fillEllipse (marker); });
    }
}

void drawMixer (juce::Graphics& g, const Pose& p, const Booth& b)
{
    const float s = b.s, px = p.scale;
    g.setColour (mixer);
    const juce::Rectangle<float> mixerTop (b.cx - 26.0f * s, b.deskTop - 12.0f * s, 52.0f * s, 10.0f * s);
    drawWithin (g, mixerTop, [&] { g.fillRoundedRectangle (mixerTop, 2.0f * px); });

    for (size_t i = 0; i < p.levels.size(); ++i)
    {
        const float level = p.levels[i];
        g.setColour ((level > 0.75f ? theme::accent : theme::green).withAlpha (0.6f * level + 0.4f));
        g.fillRect (juce::Rectangle<float> (b.cx - 18.0f * s + 10.0f * s * (float) i, b.deskTop - 4.0f * s - 6.0f * s * level,
                                            5.0f * s, 6.0f * s * level + px));
    }
}
} // namespace

Pose poseOf (const StageFrame& f)
{
    Pose p;
    p.width = f.width;
    p.height = f.height;
    p.scale = f.scale;
    p.playing = f.playing;
    p.rim = f.primary.interpolatedWith (juce::Colours::white, 0.3f).withAlpha (0.3f * f.energy + 0.55f);

    const Booth b (p);
    placeFigure (p, f, b);
    placeDesk (p, f, b);
    return p;
}

void addArm (juce::Path& figure, float unit, juce::Point<float> shoulder, juce::Point<float> elbow, juce::Point<float> hand)
{
    figurePaths::addLimb (figure, unit, shoulder, elbow, hand);
    figure.addEllipse (hand.x - 6.0f * unit, hand.y - 6.0f * unit, 12.0f * unit, 12.0f * unit);
}

juce::Rectangle<float> bounds (const Pose& pose)
{
    const Booth booth (pose);
    const float s = booth.s;

    // the figure with its rims either side and above, and the desk with its decks and mixer
    const auto figure = makeFigure (pose, booth).getBounds().expanded (1.6f * pose.scale, 1.8f * pose.scale);
    const auto desk = juce::Rectangle<float>::leftTopRightBottom (booth.cx - 150.0f * s, booth.deskTop - std::max (13.0f * s, 4.0f * pose.scale),
                                                                  booth.cx + 150.0f * s, 0.585f * pose.height);
    return figure.getUnion (desk).expanded (2.0f);
}

void draw (Canvas& canvas, Silhouette& figureDrawing, const Pose& pose)
{
    auto& g = canvas.g;
    const Booth booth (pose);
    drawFigure (canvas, figureDrawing, pose, booth);
    drawDesk (g, pose, booth);
    drawDecks (g, pose, booth);
    drawMixer (g, pose, booth);
}
} // namespace pelmora::djBooth
