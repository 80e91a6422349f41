#include "FigurePart.h"

namespace pelmora
{
FigurePart::FigurePart (const juce::Path& outline, const RimOffsets& rimOffsets)
    : body (outline, {})
{
    bounds = body.getBounds();
    for (size_t i = 0; i < rims.size(); ++i)
    {
        const auto offset = rimOffsets[i];
        rims[i] = CoverageRuns (outline, juce::AffineTransform::translation (offset.x, offset.y)).without (body);
        bounds = bounds.getUnion (rims[i].getBounds());
    }
    findSides();
}

juce::Range<int> FigurePart::reachOfRow (int y) const noexcept
{
    juce::Range<int> reach;
    const auto add = [&reach, y] (const CoverageRuns& runs) {
        if (runs.isEmpty() || y < runs.getBounds().getY() || y >= runs.getBounds().getBottom() || runs.rowBegin (y) == runs.rowEnd (y))
            return;
        const auto* last = runs.rowEnd (y) - 1;
        const juce::Range<int> row (runs.rowBegin (y)->x, last->x + last->width);
        reach = reach.isEmpty() ? row : reach.getUnionWith (row);
    };
    add (body);
    for (const auto& rim : rims)
        add (rim);
    return reach;
}

juce::Range<int> FigurePart::coveredOfRow (int y) const noexcept
{
    juce::Range<int> widest;
    if (body.isEmpty() || y < body.getBounds().getY() || y >= body.getBounds().getBottom())
        return widest;
    for (auto* r = body.rowBegin (y); r != body.rowEnd (y); ++r)
        if (r->level == CoverageRuns::full && r->width > widest.getLength())
            widest = { r->x, r->x + r->width };
    return widest;
}

void FigurePart::findSides()
{
    // Up from the bottom while the strips beside the covered columns stay narrow;
    // worth it only for a tall part.
    constexpr int widestStrip = 6, fewestRows = 16;
    sidesTop = bounds.getBottom();
    juce::Range<int> reach, covered;
    for (int y = bounds.getBottom() - 1; y >= bounds.getY(); --y)
    {
        const auto rowReach = reachOfRow (y), rowCovered = coveredOfRow (y);
        const bool first = y == bounds.getBottom() - 1;
        const auto nextReach = first ? rowReach : reach.getUnionWith (rowReach);
        const auto nextCovered = first ? rowCovered : covered.getIntersectionWith (rowCovered);
        if (rowCovered.isEmpty() || nextCovered.isEmpty() || nextCovered.getStart() - nextReach.getStart() > widestStrip
            || nextReach.getEnd() - nextCovered.getEnd() > widestStrip)
            break;
        reach = nextReach;
        covered = nextCovered;
        sidesTop = y;
    }

    if (bounds.getBottom() - sidesTop < fewestRows)
        sidesTop = bounds.getBottom();
    sidesReach = reach;
    sidesCovered = covered;
}

void FigurePart::addChangedArea (std::vector<juce::Rectangle<int>>& area, juce::Point<int> from, juce::Point<int> to,
                                 bool opaqueBody) const
{
    if (from == to || bounds.isEmpty())
        return;

    const auto whole = (bounds + from).getUnion (bounds + to);
    // the rows that lie along the sides in both places, and the columns covered in both
    const int top = std::max (sidesTop + from.y, sidesTop + to.y);
    const int bottom = std::min (bounds.getBottom() + from.y, bounds.getBottom() + to.y);
    const auto kept = (sidesCovered + from.x).getIntersectionWith (sidesCovered + to.x);
    if (! opaqueBody || top >= bottom || kept.isEmpty())
    {
        area.push_back (whole);
        return;
    }

    const auto reach = (sidesReach + from.x).getUnionWith (sidesReach + to.x);
    area.push_back (whole.withBottom (top));
    area.push_back ({ reach.getStart(), top, kept.getStart() - reach.getStart(), bottom - top });
    area.push_back ({ kept.getEnd(), top, reach.getEnd() - kept.getEnd(), bottom - top });
    area.push_back (whole.withTop (bottom));
}

void FigurePart::drawRims (juce::Image::BitmapData& pixels, juce::Point<int> offset, juce::Rectangle<int> clip,
                           const RimColours& colours) const noexcept
{
    for (size_t i = 0; i < rims.size(); ++i)
        rims[i].blendInto (pixels, offset, clip, colours[i]);
}

void FigurePart::drawBody (juce::Image::BitmapData& pixels, juce::Point<int> offset, juce::Rectangle<int> clip,
                           const pixelBlend::OverlayLevels& colour) const noexcept
{
    body.blendInto (pixels, offset, clip, colour);
}
} // namespace pelmora
