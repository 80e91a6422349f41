#include "CrowdFigures.h"

#include "theme/Palette.h"

#include <algorithm>

namespace pelmora::crowdFigures
{
namespace
{
RowColours rowColoursOf (const StageFrame& f)
{
    using namespace theme::stage;
    const float rimAlpha[] = { 0.3f, 0.42f, 0.55f };
    const juce::Colour rimBase[] = { f.primary, f.primary, f.primary.interpolatedWith (juce::Colours::white, 0.25f) };

    RowColours colours;
    colours.bodies = { backRowBody.interpolatedWith (f.primary, 0.08f * f.energy + 0.05f), middleRowBody, frontRowBody };
    for (size_t r = 0; r < colours.rims.size(); ++r)
    {
        // light along the top, and half as bright along the upper sides
        const auto rim = rimBase[r].withAlpha ((0.5f * f.energy + 0.5f) * rimAlpha[r]);
        colours.rims[r] = { rim, rim.withMultipliedAlpha (0.5f), rim.withMultipliedAlpha (0.5f) };
    }
    return colours;
}

size_t rowOf (const DancerFigure& figure)
{
    return (size_t) juce::jlimit (0, crowd::numRows - 1, figure.dancer().row);
}
} // namespace

float groundLine (float viewHeight, int row)
{
    const float share[] = { 0.665f, 0.8f, 1.0f };
    return share[juce::jlimit (0, 2, row)] * viewHeight;
}

std::vector<DancerFigure> figuresOf (const std::vector<Dancer>& crowd, float viewHeight, float scale)
{
    std::vector<DancerFigure> figures;
    figures.reserve (crowd.size());
    for (const auto& dancer : crowd)
        figures.emplace_back (dancer, viewHeight, scale);
    return figures;
}

Shown shownIn (const StageFrame& frame, const std::vector<DancerFigure>& figures)
{
    Shown shown { rowColoursOf (frame), {} };
    shown.placements.reserve (figures.size());
    for (const auto& figure : figures)
        shown.placements.push_back (figure.placementIn (frame));
    return shown;
}

void draw (Canvas& canvas, const std::vector<DancerFigure>& figures, const Shown& shown)
{
    const auto& colours = shown.colours;
    const auto& placements = shown.placements;
    // each row's colours at every coverage level, for the many runs of the crowd
    const auto levelsOf = [] (juce::Colour c) { return pixelBlend::OverlayLevels (c.getPixelARGB()); };
    std::vector<pixelBlend::OverlayLevels> bodies;
    std::vector<FigurePart::RimColours> rims;
    for (size_t r = 0; r < colours.bodies.size(); ++r)
    {
        bodies.push_back (levelsOf (colours.bodies[r]));
        const auto& rim = colours.rims[r];
        rims.push_back ({ levelsOf (rim[0]), levelsOf (rim[1]), levelsOf (rim[2]) });
    }

    for (size_t i = 0; i < figures.size() && i < placements.size(); ++i)
    {
        const auto& figure = figures[i];
        const auto& placement = placements[i];
        const auto area = figure.boundsOf (placement);
        if (! canvas.region.intersectsRectangle (area))
            continue;

        const auto r = rowOf (figure);
        for (const auto& clip : canvas.region)
            if (clip.intersects (area))
                figure.draw (canvas.pixels, clip, placement, bodies[r], rims[r]);

        if (const auto hand = figure.phoneHand (placement))
            figure.drawPhoneLight (canvas.g, *hand);
    }
}

void addChangedArea (std::vector<juce::Rectangle<int>>& area, const std::vector<DancerFigure>& figures,
                     const Shown& before, const Shown& after)
{
    constexpr size_t fewDancers = 8;
    const auto n = std::min ({ figures.size(), before.placements.size(), after.placements.size() });
    const bool recoloured = before.colours != after.colours;
    std::vector<size_t> moved;
    for (size_t i = 0; i < n; ++i)
        if (recoloured || before.placements[i] != after.placements[i])
            moved.push_back (i);

    if (moved.size() > fewDancers || recoloured)
    {
        juce::Rectangle<int> all;
        for (const auto i : moved)
            for (const auto& r : { figures[i].boundsOf (before.placements[i]), figures[i].boundsOf (after.placements[i]) })
                all = all.isEmpty() ? r : all.getUnion (r);
        juce::RectangleList<int> region;
        region.add (all);
        area.insert (area.end(), region.begin(), region.end());
        return;
    }

    std::vector<juce::Rectangle<int>> changed;
    for (const auto i : moved)
        figures[i].addChangedArea (changed, before.placements[i], after.placements[i],
                                   after.colours.bodies[rowOf (figures[i])].isOpaque());
    for (const auto& r : changed)
        if (! r.isEmpty())
            area.push_back (r);
}
} // namespace pelmora::crowdFigures
