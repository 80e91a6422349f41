#include "CrowdPainter.h"

#include "theme/Palette.h"

namespace pelmora::crowdPainter
{
float groundLine (float viewHeight, int row)
{
    const float share[] = { 0.665f, 0.8f, 1.0f };
    return share[juce::jlimit (0, 2, row)] * viewHeight;
}

std::vector<DancerFigure> figuresOf (const std::vector<Dancer>& crowd, float viewHeight)
{
    std::vector<DancerFigure> figures;
    figures.reserve (crowd.size());
    for (const auto& dancer : crowd)
        figures.emplace_back (dancer, viewHeight);
    return figures;
}

std::vector<DancerPlacement> placementsIn (const StageFrame& frame, const std::vector<DancerFigure>& figures)
{
    std::vector<DancerPlacement> placements;
    placements.reserve (figures.size());
    for (const auto& figure : figures)
        placements.push_back (figure.placementIn (frame));
    return placements;
}

RowColours rowColoursOf (const StageFrame& f)
{
    using namespace theme::stage;
    const float rimAlpha[] = { 0.3f, 0.42f, 0.55f };
    const juce::Colour rimBase[] = { f.c1, f.c1, f.c1.interpolatedWith (juce::Colours::white, 0.25f) };

    RowColours colours;
    colours.bodies = { backRowBody.interpolatedWith (f.c1, 0.08f * f.E + 0.05f), middleRowBody, frontRowBody };
    for (size_t r = 0; r < 3; ++r)
    {
        // light along the top, and half as bright along the upper sides
        const auto rim = rimBase[r].withAlpha ((0.5f * f.E + 0.5f) * rimAlpha[r]);
        colours.rims[r] = { rim, rim.withMultipliedAlpha (0.5f), rim.withMultipliedAlpha (0.5f) };
    }
    return colours;
}

void drawCrowd (StageCanvas& canvas, const RowColours& colours, const std::vector<DancerFigure>& figures,
                const std::vector<DancerPlacement>& placements)
{
    // each row's colours at every coverage level, for the many runs of the crowd
    const auto levelsOf = [] (juce::Colour c) { return pixelBlend::OverlayLevels (c.getPixelARGB()); };
    std::vector<pixelBlend::OverlayLevels> bodies;
    std::vector<FigurePart::RimColours> rims;
    for (size_t r = 0; r < 3; ++r)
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

        const auto r = (size_t) juce::jlimit (0, 2, figure.dancer().row);
        for (const auto& clip : canvas.region)
            if (clip.intersects (area))
                figure.draw (canvas.pixels, clip, placement, bodies[r], rims[r]);

        if (const auto hand = figure.phoneHand (placement))
            figure.drawPhoneLight (canvas.g, *hand);
    }
}
} // namespace pelmora::crowdPainter
