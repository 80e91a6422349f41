#include "CrowdPainter.h"

#include "FigurePaths.h"
#include "NarrowClip.h"
#include "theme/Palette.h"

#include <cmath>
#include <optional>

namespace pelmora::crowdPainter
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

using namespace theme::stage;

struct Pose
{
    double cycle = 0.0;      // position in the dancer's beat cycle, 0..1
    float bounce = 0.0f;
    float swayX = 0.0f;
    float headTilt = 0.0f;
};

double fractionalPart (double x) noexcept
{
    return x - std::floor (x);
}

Pose poseOf (const StageFrame& f, const Dancer& d, float u)
{
    Pose pose;
    if (f.playing)
        pose.cycle = fractionalPart (0.08 * (double) d.phase + f.B);

    if (f.playing && f.E > 0.02f)
    {
        const auto p = (float) pose.cycle;
        pose.bounce = (std::cos (twoPi * p) * 0.5f + 0.5f) * 6.0f * f.E * u;
        if (d.move == 2 && f.E > 0.72f) // a dip just after each beat
            pose.bounce -= (f.E - 0.72f) * 3.6f * 14.0f * u * std::max (std::sin (twoPi * (p - 0.08f)), 0.0f);

        const float alpha = pi * (float) f.B + 6.28f * d.phase;
        pose.swayX = std::sin (alpha) * 7.0f * d.sway * u * f.E;
        pose.headTilt = std::sin (alpha + 0.7f) * 3.0f * u * f.E;
    }
    else
    {
        const float alpha0 = 6.28f * d.phase;
        const auto T = (float) f.T;
        pose.bounce = std::sin (1.3f * T + alpha0) * u;
        pose.swayX = std::sin (0.6f * T + alpha0) * 1.5f * u;
        pose.headTilt = std::sin (2.0f * alpha0 + 0.35f * T) * 2.0f * u;
    }
    return pose;
}

void addHair (juce::Path& figure, int style, float hx, float hy, float hr, float u, float swayX)
{
    switch (style)
    {
        case 1: figure.addRoundedRectangle (hx - 1.08f * hr, hy - 0.6f * hr, 2.16f * hr, 2.3f * hr, 0.8f * hr); break; // long
        case 2: figure.addEllipse (hx - 6.0f * u, hy - 1.6f * hr, 12.0f * u, 11.0f * u); break;                       // bun
        case 3: figure.addEllipse (hx - 1.12f * hr, hy - 1.25f * hr, 2.24f * hr, 1.4f * hr); break;                   // cap
        case 4: figure.addEllipse (hx - 4.0f * u + 0.4f * swayX, hy + 2.0f * u, 8.0f * u, 20.0f * u); break;          // ponytail
        case 5: figure.addEllipse (hx - 1.38f * hr, hy - 1.5f * hr, 2.76f * hr, 2.6f * hr); break;                    // big round
        default: break;
    }
}

// How far the arms go up: from the dancer's energy threshold, held down when the stabs are off.
float armsUp (const StageFrame& f, const Dancer& d)
{
    if (! f.playing)
        return 0.0f;
    float k = juce::jlimit (0.0f, 1.0f, (f.E - 0.55f - 0.5f * d.threshold) / 0.2f);
    if (f.on[StageFrame::stabs] < 0.5f)
        k *= 0.35f;
    return k;
}

// Adds the raised arms to the figure; returns the hand holding the phone light, if any.
std::optional<juce::Point<float>> addRaisedArms (juce::Path& figure, const StageFrame& f, const Dancer& d, const Pose& pose,
                                                 float u, float cx, float shoulderY, float hw)
{
    const float k = armsUp (f, d);
    if (k <= 0.02f)
        return std::nullopt;

    const float wave = d.move == 3 ? std::sin (0.5f * pi * (float) f.B + 6.28f * d.phase) : 0.0f;
    const float pump = d.move == 0 ? (std::cos (twoPi * (float) pose.cycle) * 0.5f + 0.5f) * 7.0f * u : 0.0f;

    const float rootY = shoulderY + 4.0f * u;
    const float elbowX = (1.0f - k) * 6.0f * u + 0.98f * hw;
    const float elbowY = shoulderY - (26.0f * k + 4.0f) * u + 0.4f * pump;
    const float handOffset = 8.0f * u * k + 0.62f * hw;
    const float handY = shoulderY - (50.0f * k + 14.0f) * u + pump;

    std::optional<juce::Point<float>> light;
    for (const float side : { -1.0f, 1.0f })
    {
        const bool raised = d.threshold < 0.35f || (side > 0.0f ? d.phase < 0.5f : d.phase >= 0.5f);
        if (! raised)
            continue;

        const juce::Point<float> hand (cx + side * handOffset + 12.0f * u * wave, handY);
        figurePaths::addLimb (figure, u, { cx + 0.72f * side * hw, rootY }, { cx + side * elbowX, elbowY }, hand);
        figure.addEllipse (hand.x - 6.0f * u, hand.y - 7.0f * u, 12.0f * u, 13.0f * u);

        if (d.hasLight && k > 0.6f && ! light.has_value())
            light = hand;
    }
    return light;
}

// The part of one pass of the rim light below the shoulders. The body is opaque
// and is filled over it afterwards, so there only the two thin strips at the
// torso's sides can still show; there the shifted figure is just the shifted
// torso, and two rectangles stand in for the whole outline.
void fillRimBelowShoulders (juce::Graphics& g, const Torso& torso, int split, const Silhouette::Rim& rim)
{
    const auto offset = rim.offset;
    const float left = torso.cx - torso.halfWidth + offset.x;
    const float right = torso.cx + torso.halfWidth + offset.x;
    const float lower = torso.bottom + offset.y;
    if (lower <= (float) split)
        return;

    g.setColour (rim.colour);

    // The body covers every whole pixel between its sides; a pixel of margin either way.
    const float coveredLeft = std::ceil (torso.cx - torso.halfWidth) + 1.0f;
    const float coveredRight = std::floor (torso.cx + torso.halfWidth) - 1.0f;
    if (coveredRight <= coveredLeft)
    {
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (left, (float) split, right, lower));
        return;
    }
    if (left < coveredLeft)
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (left, (float) split, std::min (coveredLeft, right), lower));
    if (right > coveredRight)
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (std::max (coveredRight, left), (float) split, right, lower));
}

// The glow around the phone held up in the hand.
juce::Rectangle<float> phoneLightBounds (juce::Point<float> hand, float u)
{
    const float pw = 7.0f * u, ph = 11.0f * u;
    const float px = hand.x - 3.5f * u, py = hand.y - 14.0f * u;
    return { px - 12.0f * u, py - 12.0f * u, pw + 24.0f * u, ph + 24.0f * u };
}

void drawPhoneLight (juce::Graphics& g, juce::Point<float> hand, float u)
{
    const float pw = 7.0f * u, ph = 11.0f * u;
    const float px = hand.x - 3.5f * u, py = hand.y - 14.0f * u;
    const juce::Point<float> centre (px + pw / 2.0f, py + ph / 2.0f);

    g.setGradientFill (juce::ColourGradient (phoneGlow.withAlpha (0.5f), centre,
                                             phoneGlow.withAlpha (0.0f), centre.translated (14.0f * u, 0.0f), true));
    const auto glow = phoneLightBounds (hand, u);
    drawWithin (g, glow, [&] { g.fillEllipse (glow); });

    g.setColour (phoneFace);
    const juce::Rectangle<float> face (px, py, pw, ph);
    drawWithin (g, face, [&] { g.fillRoundedRectangle (face, 1.5f * u); });
}
} // namespace

DancerShape shapeOf (const StageFrame& f, const Dancer& d, float groundY)
{
    DancerShape shape;
    const float u = f.H * d.scale / 420.0f;
    const auto pose = poseOf (f, d, u);

    const float cx = d.x + pose.swayX;
    const float shoulderY = groundY - 6.0f * u + pose.bounce;
    const float hw = 34.0f * u * d.width;
    const float hr = 13.0f * u;
    const float hx = cx + pose.headTilt;
    const float hy = shoulderY - 23.0f * u;
    const float bottom = f.H + 40.0f; // the body runs past the lower edge

    auto& figure = shape.figure;
    figurePaths::addTorso (figure, cx, hw, shoulderY, bottom, 12.0f * u, 0.5f, 1.5f * u);
    figure.addRectangle (cx - 6.0f * u + 0.4f * pose.headTilt, hy + 6.0f * u, 12.0f * u, shoulderY - hy - 4.0f * u);
    figure.addEllipse (hx - hr, hy - 1.12f * hr, 2.0f * hr, 2.24f * hr);
    addHair (figure, d.hairStyle, hx, hy, hr, u, pose.swayX);
    shape.light = addRaisedArms (figure, f, d, pose, u, cx, shoulderY, hw);

    shape.unit = u;
    shape.torso = { cx, hw, shoulderY + 12.0f * u, bottom };
    shape.rimOffset = std::max (0.7f * u, 1.0f) * 1.3f;
    return shape;
}

juce::Rectangle<float> boundsOf (const DancerShape& shape)
{
    const float o = shape.rimOffset;
    auto bounds = shape.figure.getBounds().withTop (shape.figure.getBounds().getY() - o)
                                          .expanded (0.8f * o, 0.0f);
    if (shape.light.has_value())
        bounds = bounds.getUnion (phoneLightBounds (*shape.light, shape.unit));
    return bounds;
}

void drawDancer (StageCanvas& canvas, Silhouette& silhouette, const StageFrame& f, const Dancer& d, float groundY,
                 juce::Colour bodyColour, juce::Colour rimColour)
{
    const auto shape = shapeOf (f, d, groundY);
    const auto& figure = shape.figure;
    const auto& torso = shape.torso;
    const float o = shape.rimOffset;

    // Light along the top and upper sides, then the dark body over it. Below the
    // top of the torso's straight sides the figure is just the torso, a rectangle.
    const int split = (int) std::ceil (torso.sidesTop) + 1;
    const Silhouette::Rim rims[] = { { { 0.0f, -o }, rimColour },
                                     { { -0.8f * o, -0.3f * o }, rimColour.withMultipliedAlpha (0.5f) },
                                     { { 0.8f * o, -0.3f * o }, rimColour.withMultipliedAlpha (0.5f) } };

    silhouette.draw (canvas, figure, { rims[0], rims[1], rims[2] }, bodyColour,
                     juce::Rectangle<int>::leftTopRightBottom (-0x4000, -0x4000, 0x4000, split));

    auto& g = canvas.g;
    for (const auto& rim : rims)
        fillRimBelowShoulders (g, torso, split, rim);
    g.setColour (bodyColour);
    if (torso.bottom > (float) split)
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (torso.cx - torso.halfWidth, (float) split,
                                                                torso.cx + torso.halfWidth, torso.bottom));

    if (shape.light.has_value())
        drawPhoneLight (g, *shape.light, shape.unit);
}

float groundLine (const StageFrame& f, int row)
{
    const float share[] = { 0.665f, 0.8f, 1.0f };
    return share[juce::jlimit (0, 2, row)] * f.H;
}

juce::RectangleList<int> footprint (const StageFrame& f, const std::vector<Dancer>& crowd)
{
    juce::RectangleList<int> area;
    for (const auto& dancer : crowd)
        area.add (boundsOf (shapeOf (f, dancer, groundLine (f, dancer.row))).getSmallestIntegerContainer().expanded (2));
    return area;
}

void drawCrowd (StageCanvas& canvas, Silhouette& silhouette, const StageFrame& f, const std::vector<Dancer>& crowd)
{
    const float groundY[] = { groundLine (f, 0), groundLine (f, 1), groundLine (f, 2) };
    const float rimAlpha[] = { 0.3f, 0.42f, 0.55f };
    const juce::Colour body[] = { backRowBody.interpolatedWith (f.c1, 0.08f * f.E + 0.05f), middleRowBody, frontRowBody };
    const juce::Colour rimBase[] = { f.c1, f.c1, f.c1.interpolatedWith (juce::Colours::white, 0.25f) };

    // The crowd is stored back row first, so drawing in order puts the front row on top.
    for (const auto& dancer : crowd)
    {
        const auto r = (size_t) juce::jlimit (0, 2, dancer.row);
        drawDancer (canvas, silhouette, f, dancer, groundY[r], body[r], rimBase[r].withAlpha ((0.5f * f.E + 0.5f) * rimAlpha[r]));
    }
}
} // namespace pelmora::crowdPainter
