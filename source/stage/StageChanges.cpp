#include "StageChanges.h"

#include <algorithm>
#include <limits>

namespace pelmora::stageChanges
{
namespace
{
// What every layer is drawn from.
bool reachesEverywhere (const StageFrame& a, const StageFrame& b)
{
    return a.width != b.width || a.height != b.height || a.scale != b.scale || a.primary != b.primary || a.secondary != b.secondary
        || a.playing != b.playing || a.calm != b.calm || a.partOn != b.partOn;
}
} // namespace

Changes between (const ShownFrame& before, const ShownFrame& after, const Scenery& scenery, bool frontApart)
{
    const auto& layers = stageLayers::all();
    const juce::Rectangle<int> view ((int) after.frame.width, (int) after.frame.height);
    const auto changedAll = [&before, &after] (const stageLayers::Layer& layer) {
        return layer.changedAll != nullptr && layer.changedAll (before, after);
    };
    if (reachesEverywhere (before.frame, after.frame) || std::any_of (layers.begin(), layers.end(), changedAll))
        return { juce::RectangleList<int> (view), {} };

    std::vector<juce::Rectangle<int>> back, front;
    for (const auto& layer : layers)
        if (layer.addChangedArea != nullptr)
            layer.addChangedArea (layer.stack == stageLayers::Stack::back ? back : front, scenery, before, after);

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
} // namespace pelmora::stageChanges
