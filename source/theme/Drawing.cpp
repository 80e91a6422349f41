#include "Drawing.h"

#include "Fonts.h"
#include "Palette.h"

#include <cmath>

namespace pelmora::theme
{
namespace
{
juce::Colour captionColour()
{
    return textMuted.brighter (0.25f);
}

juce::PathStrokeType curvedRounded (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

juce::Path arc (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path path;
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return path;
}

// The point at the given angle (clockwise from 12 o'clock) and distance from the centre.
juce::Point<float> along (juce::Point<float> centre, float angle, float distance)
{
    return { centre.x + distance * std::sin (angle), centre.y - distance * std::cos (angle) };
}

void drawKnobArcs (juce::Graphics& g, juce::Point<float> centre, float R, float A, float T,
                   float a0, float a1, float value, float origin, juce::Colour colour, float alpha)
{
    if (A <= 0.0f)
        return;

    g.setColour (outline);
    g.strokePath (arc (centre, A, a0, a1), curvedRounded (T));

    if (std::abs (value - origin) <= 0.001f)
        return;

    auto valueArc = arc (centre, A, juce::jmin (value, origin), juce::jmax (value, origin));
    g.setColour (colour.withAlpha (0.22f * alpha));
    g.strokePath (valueArc, curvedRounded (2.4f * T));

    g.setGradientFill (juce::ColourGradient (colour.withAlpha (alpha), centre.x - R, centre.y + R,
                                             colour.brighter (0.35f).withAlpha (alpha), centre.x + R, centre.y - R,
                                             false));
    g.strokePath (valueArc, curvedRounded (T));
}

void drawKnobBody (juce::Graphics& g, juce::Point<float> centre, float K, bool large, bool hover)
{
    const float D = 2.0f * K;
    const float bx = centre.x - K, by = centre.y - K;

    const float e = large ? 3.0f : 1.0f, d = large ? 4.0f : 2.0f;
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (bx - e, by + d - e, D + 2.0f * e, D + 2.0f * e);

    g.setGradientFill (juce::ColourGradient (raised.brighter (hover ? 0.12f : 0.06f), bx, by, panel, bx, by + D, false));
    g.fillEllipse (bx, by, D, D);

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (bx, by, D, D, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.drawEllipse (bx + 1.5f, by + 1.5f, juce::jmax (D - 3.0f, 0.0f), juce::jmax (D - 3.0f, 0.0f), 1.0f);
}

void drawKnobPointer (juce::Graphics& g, juce::Point<float> centre, float K, float value, bool large,
                      juce::Colour tint, bool dim, float alpha)
{
    if (large)
    {
        g.setColour ((dim ? textMuted : tint).withAlpha (alpha));
        auto dot = along (centre, value, K - 12.0f);
        g.fillEllipse (dot.x - 4.0f, dot.y - 4.0f, 8.0f, 8.0f);
        return;
    }

    g.setColour ((dim ? textMuted : text).withAlpha (alpha));
    g.drawLine ({ along (centre, value, 0.35f * K), along (centre, value, 0.85f * K) },
                juce::jlimit (1.6f, 2.4f, 0.09f * K));
}
} // namespace

juce::Colour tintOf (const juce::Component& component, juce::Colour fallback)
{
    const auto& tint = component.getProperties()["tint"];
    if (tint.isVoid())
        return fallback;

    return juce::Colour (static_cast<juce::uint32> (static_cast<juce::int64> (tint)));
}

bool flagOf (const juce::Component& component, const juce::Identifier& property)
{
    return static_cast<bool> (component.getProperties()[property]);
}

juce::Rectangle<float> insetByHalfPixel (juce::Rectangle<float> area)
{
    return { area.getX() + 0.5f, area.getY() + 0.5f,
             juce::jmax (area.getWidth() - 1.0f, 0.0f), juce::jmax (area.getHeight() - 1.0f, 0.0f) };
}

void drawFocusRing (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
{
    g.setColour (blue.withAlpha (0.9f));
    g.drawRoundedRectangle (insetByHalfPixel (area), cornerRadius, 1.5f);
}

void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
{
    const float radius = juce::jmax (cornerRadius, 10.0f);
    g.setColour (panel);
    g.fillRoundedRectangle (area, radius);
    g.setColour (outline);
    g.drawRoundedRectangle (insetByHalfPixel (area), radius, 1.0f);
}

void drawWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
{
    g.setGradientFill (juce::ColourGradient (wellTop.darker (0.35f), area.getX(), area.getY(),
                                             wellBottom, area.getX(), area.getBottom(), false));
    g.fillRoundedRectangle (area, cornerRadius);
    g.setColour (outline);
    g.drawRoundedRectangle (insetByHalfPixel (area), cornerRadius, 1.0f);
}

void drawSectionLabel (juce::Graphics& g, const juce::String& label, juce::Rectangle<float> area,
                       juce::Justification justification, float fontHeight)
{
    g.setFont (captionFont (juce::jmin (fontHeight, 10.5f)));
    g.setColour (captionColour());
    g.drawText (label.toUpperCase(), area, justification, false);
}

void drawGroupTitle (juce::Graphics& g, const juce::String& title, juce::Rectangle<float> area)
{
    const auto titleFont = captionFont (10.0f);
    const auto capitals = title.toUpperCase();
    const float tw = titleFont.getStringWidthFloat (capitals) + 16.0f;
    const float tx = area.getX() + (area.getWidth() - tw) / 2.0f;
    const float ty = area.getY() + (area.getHeight() - 16.0f) / 2.0f;

    g.setFont (titleFont);
    g.setColour (textDim);
    g.drawText (capitals, juce::Rectangle<float> (tx, ty, tw, 16.0f), juce::Justification::centred, false);

    g.setColour (outline);
    const auto ly = static_cast<float> (juce::roundToInt (ty + 8.0f));
    g.fillRect (juce::Rectangle<float> (area.getX(), ly, juce::jmax (tx - 6.0f - area.getX(), 0.0f), 1.0f));
    g.fillRect (juce::Rectangle<float> (tx + tw + 6.0f, ly, juce::jmax (area.getRight() - (tx + tw) - 6.0f, 0.0f), 1.0f));
}

void drawHeader (juce::Graphics& g, int width, const juce::Drawable* logo,
                 const juce::String& title, const juce::String& subtitle)
{
    g.setColour (header);
    g.fillRect (0, 0, width, 56);
    g.setColour (outline);
    g.fillRect (0, 55, width, 1);

    if (logo != nullptr)
        logo->drawWithin (g, { 18.0f, 13.0f, 76.0f, 30.0f },
                          juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid, 1.0f);

    g.setColour (text);
    g.setFont (makeFont (fonts().spaceGroteskBold, 24.0f));
    g.drawText (title.toUpperCase(), 102, 10, 360, 26, juce::Justification::centredLeft, false);

    g.setColour (textMuted);
    g.setFont (captionFont (9.5f));
    g.drawText (subtitle.toUpperCase(), 102, 34, 360, 12, juce::Justification::centredLeft, false);
}

void drawKeepMark (juce::Graphics& g, juce::Rectangle<float> area)
{
    // A body in the lower 55 % and a shackle rising from it, half as wide.
    const float stroke = juce::jmax (area.getWidth() * 0.14f, 1.0f);
    const auto body = area.withTrimmedTop (area.getHeight() * 0.45f);
    const float shackleRadius = area.getWidth() * 0.3f;
    const float shackleCentreY = area.getY() + shackleRadius + stroke / 2.0f;

    juce::Path shackle;
    shackle.startNewSubPath (area.getCentreX() - shackleRadius, body.getY());
    shackle.addCentredArc (area.getCentreX(), shackleCentreY, shackleRadius, shackleRadius, 0.0f,
                           -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, false);
    shackle.lineTo (area.getCentreX() + shackleRadius, body.getY());

    g.setColour (captionColour());
    g.strokePath (shackle, curvedRounded (stroke));
    g.fillRoundedRectangle (body, area.getWidth() * 0.15f);
}

void drawHistoryArrow (juce::Graphics& g, juce::Rectangle<float> area, bool back, juce::Colour colour)
{
    // Drawn pointing left in a 14-unit square, mirrored for forward: a head at the
    // left, a shaft to the right that turns down and comes back under itself.
    const float side = juce::jmin (area.getWidth(), area.getHeight());
    const float unit = side / 14.0f;
    const auto origin = area.getCentre() - juce::Point<float> (7.0f, 7.0f) * unit;
    const float direction = back ? 1.0f : -1.0f;
    auto at = [&] (float x, float y) {
        return juce::Point<float> (area.getCentreX() + direction * (x - 7.0f) * unit, origin.y + y * unit);
    };

    juce::Path arrow;
    arrow.startNewSubPath (at (5.0f, 1.5f));
    arrow.lineTo (at (2.0f, 4.5f));
    arrow.lineTo (at (5.0f, 7.5f));
    arrow.startNewSubPath (at (2.0f, 4.5f));
    arrow.lineTo (at (8.5f, 4.5f));
    arrow.cubicTo (at (13.0f, 4.5f), at (13.0f, 11.5f), at (8.5f, 11.5f));
    arrow.lineTo (at (5.0f, 11.5f));

    g.setColour (colour);
    g.strokePath (arrow, curvedRounded (1.6f * unit));
}

void drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float proportion,
               float startAngle, float endAngle, juce::Colour tint,
               bool hover, bool dim, bool bipolar)
{
    const float side = juce::jmin (area.getWidth(), area.getHeight());
    const float R = juce::jmax (side - 4.0f, 0.0f) / 2.0f;
    const auto centre = area.getCentre();

    const bool large = R > 60.0f;
    const float T = large ? 6.0f : juce::jlimit (2.5f, 3.4f, 0.09f * R);
    const float A = R - T / 2.0f - 1.0f;

    const float value = startAngle + proportion * (endAngle - startAngle);
    const float alpha = dim ? 0.35f : 1.0f;
    const float origin = bipolar ? startAngle + (endAngle - startAngle) / 2.0f : startAngle;

    drawKnobArcs (g, centre, R, A, T, startAngle, endAngle, value, origin, dim ? textMuted : tint, alpha);

    const float K = A - T / 2.0f - juce::jmax (0.1f * R, 3.0f);
    if (K < 5.0f)
        return;

    drawKnobBody (g, centre, K, large, hover);
    drawKnobPointer (g, centre, K, value, large, tint, dim, alpha);
}
} // namespace pelmora::theme
