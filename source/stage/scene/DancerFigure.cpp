#include "DancerFigure.h"

#include "CrowdFigures.h"
#include "FigurePaths.h"
#include "stage/raster/NarrowClip.h"
#include "theme/Palette.h"

#include <algorithm>
#include <cmath>

namespace pelmora
{
namespace
{
// Arm poses kept per dancer: a beat's worth of a waving dancer's poses and more.
constexpr size_t armPosesKept = 48;

juce::Point<int> wholePixels (float x, float y)
{
    return { juce::roundToInt (x), juce::roundToInt (y) };
}

void addHair (juce::Path& figure, int style, float hx, float hy, float hr, float u)
{
    switch (style)
    {
        case 1: figure.addRoundedRectangle (hx - 1.08f * hr, hy - 0.6f * hr, 2.16f * hr, 2.3f * hr, 0.8f * hr); break; // long
        case 2: figure.addEllipse (hx - 6.0f * u, hy - 1.6f * hr, 12.0f * u, 11.0f * u); break;                        // bun
        case 3: figure.addEllipse (hx - 1.12f * hr, hy - 1.25f * hr, 2.24f * hr, 1.4f * hr); break;                    // cap
        case 5: figure.addEllipse (hx - 1.38f * hr, hy - 1.5f * hr, 2.76f * hr, 2.6f * hr); break;                     // big round
        default: break;                                                                                                // none, or the ponytail, which swings on its own
    }
}

constexpr int ponytailStyle = 4;
} // namespace

DancerFigure::DancerFigure (const Dancer& dancer, float viewHeight, float scale)
    : who (dancer),
      u (viewHeight * dancer.scale / 420.0f),
      pixel (scale),
      restX (dancer.x),
      shoulderY (crowdFigures::groundLine (viewHeight, dancer.row) - 6.0f * u),
      halfWidth (34.0f * u * dancer.width)
{
    const auto offsets = rimOffsets();
    const float hr = 13.0f * u;
    const float hy = shoulderY - 23.0f * u;

    // The body runs past the lower edge however high it bounces.
    juce::Path body;
    figurePaths::addTorso (body, restX, halfWidth, shoulderY, viewHeight + 80.0f * pixel, 12.0f * u, 0.5f, 1.5f * u);
    torso = FigurePart (body, offsets);

    juce::Path neckPath;
    neckPath.addRectangle (restX - 6.0f * u, hy + 6.0f * u, 12.0f * u, shoulderY - hy - 4.0f * u);
    neck = FigurePart (neckPath, offsets);

    juce::Path headPath;
    headPath.addEllipse (restX - hr, hy - 1.12f * hr, 2.0f * hr, 2.24f * hr);
    addHair (headPath, who.hairStyle, restX, hy, hr, u);
    head = FigurePart (headPath, offsets);

    if (who.hairStyle == ponytailStyle)
    {
        juce::Path tail;
        tail.addEllipse (restX - 4.0f * u, hy + 2.0f * u, 8.0f * u, 20.0f * u);
        ponytail = FigurePart (tail, offsets);
    }
}

FigurePart::RimOffsets DancerFigure::rimOffsets() const noexcept
{
    // light along the top and the upper sides
    const float o = std::max (0.7f * u, pixel) * 1.3f;
    return { juce::Point<float> (0.0f, -o), juce::Point<float> (-0.8f * o, -0.3f * o), juce::Point<float> (0.8f * o, -0.3f * o) };
}

DancerPlacement DancerFigure::placementIn (const StageFrame& frame) const
{
    const auto pose = poseOf (frame, who, u);
    DancerPlacement placement;
    placement.body = wholePixels (pose.swayX, pose.bounce);
    placement.neck = wholePixels (pose.swayX + 0.4f * pose.headTilt, pose.bounce);
    placement.head = wholePixels (pose.swayX + pose.headTilt, pose.bounce);
    if (who.hairStyle == ponytailStyle)
        placement.ponytail = wholePixels (1.4f * pose.swayX + pose.headTilt, pose.bounce);
    placement.arms = pose.arms;
    return placement;
}

DancerFigure::Arms DancerFigure::makeArms (const ArmPose& pose) const
{
    const float k = pose.share();
    const auto pump = (float) pose.pump;
    const float rootY = shoulderY + 4.0f * u;
    const float elbowX = (1.0f - k) * 6.0f * u + 0.98f * halfWidth;
    const float elbowY = shoulderY - (26.0f * k + 4.0f) * u + 0.4f * pump;
    const float handOffset = 8.0f * u * k + 0.62f * halfWidth;
    const float handY = shoulderY - (50.0f * k + 14.0f) * u + pump;

    juce::Path outline;
    for (const float side : { -1.0f, 1.0f })
    {
        const bool raised = who.threshold < 0.35f || (side > 0.0f ? who.phase < 0.5f : who.phase >= 0.5f);
        if (! raised)
            continue;

        const juce::Point<float> hand (restX + side * handOffset + (float) pose.wave, handY);
        figurePaths::addLimb (outline, u, { restX + 0.72f * side * halfWidth, rootY }, { restX + side * elbowX, elbowY }, hand);
        outline.addEllipse (hand.x - 6.0f * u, hand.y - 7.0f * u, 12.0f * u, 13.0f * u);
    }
    return { pose, FigurePart (outline, rimOffsets()), restingPhoneHand (pose) };
}

std::optional<juce::Point<float>> DancerFigure::restingPhoneHand (const ArmPose& pose) const
{
    if (! who.hasLight || pose.share() <= 0.6f)
        return std::nullopt;

    // the first raised hand holds it
    const float k = pose.share();
    const float side = who.threshold < 0.35f || who.phase >= 0.5f ? -1.0f : 1.0f;
    const float handOffset = 8.0f * u * k + 0.62f * halfWidth;
    return juce::Point<float> (restX + side * handOffset + (float) pose.wave,
                               shoulderY - (50.0f * k + 14.0f) * u + (float) pose.pump);
}

const DancerFigure::Arms& DancerFigure::armsFor (const ArmPose& pose) const
{
    const auto found = std::find_if (arms.begin(), arms.end(), [&pose] (const Arms& a) { return a.pose == pose; });
    if (found != arms.end())
    {
        std::rotate (found, found + 1, arms.end()); // the latest last
        return arms.back();
    }

    if (arms.size() >= armPosesKept)
        arms.erase (arms.begin());
    arms.push_back (makeArms (pose));
    return arms.back();
}

juce::Rectangle<int> DancerFigure::boundsOf (const DancerPlacement& p) const
{
    auto bounds = (torso.getBounds() + p.body).getUnion (neck.getBounds() + p.neck).getUnion (head.getBounds() + p.head);
    if (who.hairStyle == ponytailStyle)
        bounds = bounds.getUnion (ponytail.getBounds() + p.ponytail);
    if (p.arms.raised())
        bounds = bounds.getUnion (armsFor (p.arms).part.getBounds() + p.body);
    if (const auto hand = phoneHand (p))
        bounds = bounds.getUnion (phoneLightBounds (*hand).getSmallestIntegerContainer().expanded (1));
    return bounds;
}

void DancerFigure::addChangedArea (std::vector<juce::Rectangle<int>>& area, const DancerPlacement& from,
                                   const DancerPlacement& to, bool opaqueBody) const
{
    torso.addChangedArea (area, from.body, to.body, opaqueBody);
    neck.addChangedArea (area, from.neck, to.neck, opaqueBody);
    head.addChangedArea (area, from.head, to.head, opaqueBody);
    if (who.hairStyle == ponytailStyle)
        ponytail.addChangedArea (area, from.ponytail, to.ponytail, opaqueBody);

    if (from.arms != to.arms)
    {
        for (const auto* p : { &from, &to })
            if (p->arms.raised())
                area.push_back (armsFor (p->arms).part.getBounds() + p->body);
    }
    else if (from.arms.raised())
    {
        armsFor (from.arms).part.addChangedArea (area, from.body, to.body, opaqueBody);
    }

    const auto handBefore = phoneHand (from), handAfter = phoneHand (to);
    if (handBefore != handAfter)
        for (const auto& hand : { handBefore, handAfter })
            if (hand)
                area.push_back (phoneLightBounds (*hand).getSmallestIntegerContainer().expanded (1));
}

void DancerFigure::draw (juce::Image::BitmapData& pixels, juce::Rectangle<int> clip, const DancerPlacement& p,
                         const pixelBlend::OverlayLevels& body, const FigurePart::RimColours& rims) const
{
    const FigurePart* armsPart = p.arms.raised() ? &armsFor (p.arms).part : nullptr;
    const bool hasPonytail = who.hairStyle == ponytailStyle;

    // Every part's rims first, then every part's body over them.
    const auto forEachPart = [&] (auto&& drawPart) {
        drawPart (torso, p.body);
        drawPart (neck, p.neck);
        drawPart (head, p.head);
        if (hasPonytail)
            drawPart (ponytail, p.ponytail);
        if (armsPart != nullptr)
            drawPart (*armsPart, p.body);
    };
    forEachPart ([&] (const FigurePart& part, juce::Point<int> at) { part.drawRims (pixels, at, clip, rims); });
    forEachPart ([&] (const FigurePart& part, juce::Point<int> at) { part.drawBody (pixels, at, clip, body); });
}

std::optional<juce::Point<float>> DancerFigure::phoneHand (const DancerPlacement& p) const
{
    if (const auto hand = restingPhoneHand (p.arms))
        return *hand + p.body.toFloat();
    return std::nullopt;
}

juce::Rectangle<float> DancerFigure::phoneLightBounds (juce::Point<float> hand) const
{
    const float pw = 7.0f * u, ph = 11.0f * u;
    const float px = hand.x - 3.5f * u, py = hand.y - 14.0f * u;
    return { px - 12.0f * u, py - 12.0f * u, pw + 24.0f * u, ph + 24.0f * u };
}

void DancerFigure::drawPhoneLight (juce::Graphics& g, juce::Point<float> hand) const
{
    const float pw = 7.0f * u, ph = 11.0f * u;
    const float px = hand.x - 3.5f * u, py = hand.y - 14.0f * u;
    const juce::Point<float> centre (px + pw / 2.0f, py + ph / 2.0f);

    g.setGradientFill (juce::ColourGradient (theme::stage::phoneGlow.withAlpha (0.5f), centre,
                                             theme::stage::phoneGlow.withAlpha (0.0f), centre.translated (14.0f * u, 0.0f), true));
    const auto glow = phoneLightBounds (hand);
    drawWithin (g, glow, [&] { g.fillEllipse (glow); });

    g.setColour (theme::stage::phoneFace);
    const juce::Rectangle<float> face (px, py, pw, ph);
    drawWithin (g, face, [&] { g.fillRoundedRectangle (face, 1.5f * u); });
}
} // namespace pelmora
