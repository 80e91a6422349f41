#include "StageChanges.h"

#include "CrowdPainter.h"
#include "DjBooth.h"
#include "ReadOuts.h"
#include "StageLayers.h"

#include <algorithm>
#include <utility>
#include <limits>
#include <type_traits>

namespace pelmora
{
ShownFrame::ShownFrame (const StageFrame& f, juce::String statusText, juce::String barBeatText,
                        const std::vector<DancerFigure>& figures)
    : frame (f), status (std::move (statusText)), barBeat (std::move (barBeatText)),
      cells (ledWall::cellsOf (f)), booth (djBooth::poseOf (f)), beams (stageLights::beamsOf (f)),
      lasers (stageLights::lasersOf (f)), crowdColours (crowdPainter::rowColoursOf (f)),
      crowd (crowdPainter::placementsIn (f, figures))
{
}

namespace stageChanges
{
namespace
{
bool reachesEverywhere (const StageFrame& a, const StageFrame& b)
{
    return a.W != b.W || a.H != b.H || a.c1 != b.c1 || a.c2 != b.c2 || a.playing != b.playing || a.calm != b.calm
        || a.on != b.on || stageLayers::glowColour (a) != stageLayers::glowColour (b)
        || stageLayers::clapFlash (a) != stageLayers::clapFlash (b);
}

bool hazeMoved (const StageFrame& a, const StageFrame& b, int layer, int width)
{
    return stageLayers::hazePlacement (a, layer, width) != stageLayers::hazePlacement (b, layer, width);
}

// The LED cells whose colour changed, as the one rectangle holding them.
juce::Rectangle<int> changedCells (const ShownFrame& a, const ShownFrame& b)
{
    juce::Rectangle<int> area;
    for (int i = 0; i < ledWall::numCells; ++i)
        if (a.cells[(size_t) i] != b.cells[(size_t) i])
        {
            const auto cell = ledWall::cellFootprint (b.frame.W, b.frame.H, i);
            area = area.isEmpty() ? cell : area.getUnion (cell);
        }
    return area;
}
// Where the dancers that moved can look different: each on its own while a
// few move (the stopped crowd drifting), as one rectangle holding where they
// were and are when many do (on the beat).
juce::RectangleList<int> movedDancers (const ShownFrame& a, const ShownFrame& b, const std::vector<DancerFigure>& figures)
{
    constexpr size_t fewDancers = 8;
    const auto n = std::min ({ figures.size(), a.crowd.size(), b.crowd.size() });
    const bool recoloured = a.crowdColours != b.crowdColours;
    std::vector<size_t> moved;
    for (size_t i = 0; i < n; ++i)
        if (recoloured || a.crowd[i] != b.crowd[i])
            moved.push_back (i);

    juce::RectangleList<int> area;
    if (moved.size() > fewDancers || recoloured)
    {
        juce::Rectangle<int> all;
        for (const auto i : moved)
            for (const auto& r : { figures[i].boundsOf (a.crowd[i]), figures[i].boundsOf (b.crowd[i]) })
                all = all.isEmpty() ? r : all.getUnion (r);
        area.add (all);
        return area;
    }

    std::vector<juce::Rectangle<int>> changed;
    for (const auto i : moved)
    {
        const auto row = (size_t) juce::jlimit (0, 2, figures[i].dancer().row);
        figures[i].addChangedArea (changed, a.crowd[i], b.crowd[i], b.crowdColours.bodies[row].isOpaque());
    }
    for (const auto& r : changed)
        if (! r.isEmpty())
            area.addWithoutMerging (r);
    return area;
}
} // namespace

Changes between (const ShownFrame& before, const ShownFrame& after, const StageSetting& setting, bool frontApart)
{
    const auto& a = before.frame;
    const auto& b = after.frame;
    const juce::Rectangle<int> view ((int) b.W, (int) b.H);

    if (reachesEverywhere (a, b))
        return { juce::RectangleList<int> (view), {} };

    std::vector<juce::Rectangle<int>> back, front;
    const auto add = [] (std::vector<juce::Rectangle<int>>& changed, const auto& area) {
        if constexpr (std::is_same_v<std::decay_t<decltype (area)>, juce::RectangleList<int>>)
            changed.insert (changed.end(), area.begin(), area.end());
        else
            changed.push_back (area);
    };

    // The LED wall ripples with the clock, the DJ moves with the clock or the
    // beat, the beams sweep; the lasers flicker with the hats.
    add (back, changedCells (before, after));

    if (before.booth != after.booth)
    {
        add (back, djBooth::bounds (before.booth).getSmallestIntegerContainer());
        add (back, djBooth::bounds (after.booth).getSmallestIntegerContainer());
    }

    for (size_t i = 0; i < before.beams.size(); ++i)
    {
        const auto& was = before.beams[i];
        const auto& is = after.beams[i];
        if (was != is)
        {
            add (back, stageLights::coneFootprint (was));
            add (back, stageLights::coneFootprint (is));
        }
        if (was.glow != is.glow || was.lamp != is.lamp)
        {
            add (back, stageLights::glowFootprint (was));
            add (back, stageLights::glowFootprint (is));
        }
    }

    if (before.lasers != after.lasers)
    {
        add (back, stageLights::lasersFootprint (before.lasers));
        add (back, stageLights::lasersFootprint (after.lasers));
    }

    for (int layer = 0; layer < 2; ++layer)
    {
        const auto size = setting.hazeLayers[layer];
        if (! size.isEmpty() && hazeMoved (a, b, layer, size.getWidth()))
        {
            const int top = stageLayers::hazePlacement (b, layer, size.getWidth()).y;
            add (layer == 0 ? back : front, juce::Rectangle<int> (0, top, view.getWidth(), size.getHeight()));
        }
    }

    add (front, movedDancers (before, after, setting.figures));

    if (before.status != after.status)
    {
        add (front, readOuts::statusPill (before.status).getSmallestIntegerContainer().expanded (1));
        add (front, readOuts::statusPill (after.status).getSmallestIntegerContainer().expanded (1));
    }
    if (before.barBeat != after.barBeat)
        add (front, readOuts::barBeatPill (view.getWidth()).getSmallestIntegerContainer().expanded (1));

    const auto inView = [&view] (std::vector<juce::Rectangle<int>> rects) {
        for (auto& r : rects)
            r = r.getIntersection (view);
        rects.erase (std::remove_if (rects.begin(), rects.end(), [] (auto r) { return r.isEmpty(); }), rects.end());
        return merged (std::move (rects), 12);
    };

    if (! frontApart)
    {
        back.insert (back.end(), front.begin(), front.end());
        return { inView (std::move (back)), {} };
    }

    Changes changes { inView (std::move (back)), inView (std::move (front)) };
    changes.frontLayers.subtract (changes.allLayers);
    return changes;
}

juce::RectangleList<int> merged (std::vector<juce::Rectangle<int>> rects, int maxRectangles)
{
    const auto area = [] (juce::Rectangle<int> r) { return (juce::int64) r.getWidth() * r.getHeight(); };
    const auto addedBy = [&area] (juce::Rectangle<int> a, juce::Rectangle<int> b) { return area (a.getUnion (b)) - area (a) - area (b); };

    // First every pair whose union is no bigger than the two (one inside the
    // other, or most of each overlapping): that costs nothing.
    for (bool again = true; again;)
    {
        again = false;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size();)
            {
                if (rects[i].intersects (rects[j]) && addedBy (rects[i], rects[j]) <= 0)
                {
                    rects[i] = rects[i].getUnion (rects[j]);
                    rects.erase (rects.begin() + (std::ptrdiff_t) j);
                    again = true;
                }
                else
                {
                    ++j;
                }
            }
    }

    while ((int) rects.size() > std::max (maxRectangles, 1))
    {
        size_t bestA = 0, bestB = 1;
        auto leastAdded = std::numeric_limits<juce::int64>::max();
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (const auto added = addedBy (rects[i], rects[j]); added < leastAdded)
                {
                    leastAdded = added;
                    bestA = i;
                    bestB = j;
                }

        rects[bestA] = rects[bestA].getUnion (rects[bestB]);
        rects.erase (rects.begin() + (std::ptrdiff_t) bestB);
    }

    juce::RectangleList<int> region;
    for (const auto& r : rects)
        region.add (r);
    region.consolidate();
    return region;
}
} // namespace stageChanges
} // namespace pelmora
