#include "GradientPolygon.h"

#include "PixelBlend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace pelmora::gradientPolygon
{
namespace
{
constexpr size_t maxCorners = 4;

// a x + b y + c: how far inside the edge a point is, in pixels.
struct Edge
{
    float a = 0.0f, b = 0.0f, c = 0.0f;
    bool steep = true;      // more down than across
    float halfReach = 0.5f; // how far inside the edge a pixel's centre must be to be wholly inside
    float wide = 1.0f, narrow = 0.0f;

    Edge() = default;
    Edge (juce::Point<float> from, juce::Point<float> to, float length)
        : a ((from.y - to.y) / length), b ((to.x - from.x) / length), c (-(a * from.x + b * from.y))
    {
        wide = std::max (std::abs (a), std::abs (b));
        narrow = std::min (std::abs (a), std::abs (b));
        steep = std::abs (b) <= std::abs (a);
        halfReach = steep ? 0.5f * std::abs (a) : 0.5f * (wide + narrow);
    }

    float at (float x, float y) const noexcept { return a * x + b * y + c; }

    // The share of the pixel centred at distance d inside the edge that the
    // renderer takes as inside: a steep edge is cut across each row at the row's
    // middle; a shallower one is sampled down the row finely enough that the
    // area of the pixel it cuts off counts.
    float coverageAt (float d) const noexcept
    {
        if (steep)
            return juce::jlimit (0.0f, 1.0f, d / wide + 0.5f);

        const float t = d + halfReach; // from where the pixel starts to be covered
        if (t <= 0.0f)
            return 0.0f;
        if (t >= 2.0f * halfReach)
            return 1.0f;
        if (t < narrow)
            return t * t / (2.0f * wide * narrow);
        if (t <= wide)
            return (t - 0.5f * narrow) / wide;
        const float rest = 2.0f * halfReach - t;
        return 1.0f - rest * rest / (2.0f * wide * narrow);
    }

    Edge reversed() const noexcept
    {
        auto e = *this;
        e.a = -a;
        e.b = -b;
        e.c = -c;
        return e;
    }
};

struct Polygon
{
    std::array<Edge, maxCorners> edges;
    size_t numEdges = 0;
    juce::Rectangle<float> bounds;
};

Polygon polygonOf (std::initializer_list<juce::Point<float>> corners)
{
    Polygon polygon;
    const auto count = std::min (corners.size(), maxCorners);
    if (count < 3)
        return polygon;

    const auto* p = corners.begin();
    juce::Point<float> centre;
    for (size_t i = 0; i < count; ++i)
        centre += p[i] / (float) count;

    polygon.bounds = juce::Rectangle<float>::findAreaContainingPoints (p, (int) count);
    for (size_t i = 0; i < count; ++i)
    {
        const auto from = p[i], to = p[(i + 1) % count];
        const auto length = from.getDistanceFrom (to);
        if (length < 1.0e-6f)
            continue;

        Edge edge (from, to, length);
        if (edge.at (centre.x, centre.y) < 0.0f)
            edge = edge.reversed();
        polygon.edges[polygon.numEdges++] = edge;
    }
    return polygon;
}

// One row of the polygon: the columns [start, end) it reaches and those it
// covers wholly, and the edges that cut pixels of the row (with their distance
// at column 0 and the columns whose pixels they cut).
struct Row
{
    struct Cut
    {
        const Edge* edge;
        float distanceAtZero;
        juce::Range<int> columns;
    };

    std::array<Cut, maxCorners> cuts {};
    size_t numCuts = 0;
    juce::Range<int> reached, inside;
};

// Whole columns at or below, and at or above, a position already within a picture's width.
int columnAtOrBelow (float x) noexcept
{
    const int i = (int) x;
    return (float) i > x ? i - 1 : i;
}

int columnAtOrAbove (float x) noexcept
{
    const int i = (int) x;
    return (float) i < x ? i + 1 : i;
}

Row rowOf (const Polygon& polygon, int y, juce::Range<int> columns)
{
    constexpr float none = std::numeric_limits<float>::max();
    const float centreY = (float) y + 0.5f;
    float reachedLow = -none, reachedHigh = none, insideLow = -none, insideHigh = none;

    Row row;
    for (size_t i = 0; i < polygon.numEdges; ++i)
    {
        const auto& edge = polygon.edges[i];
        const float atZero = edge.b * centreY + edge.c + 0.5f * edge.a; // at the centre of column 0

        if (std::abs (edge.a) < 1.0e-6f) // along the row
        {
            if (atZero <= -edge.halfReach)
                return row;
            if (atZero < edge.halfReach)
            {
                insideHigh = -none;
                row.cuts[row.numCuts++] = { &edge, atZero, columns };
            }
            continue;
        }

        // the columns at which the edge starts to reach the pixel, and covers it
        const float reaching = (-edge.halfReach - atZero) / edge.a;
        const float covering = (edge.halfReach - atZero) / edge.a;
        const float cutLow = std::min (reaching, covering), cutHigh = std::max (reaching, covering) + 1.0f;
        if (cutLow < (float) columns.getEnd() && cutHigh > (float) columns.getStart())
            row.cuts[row.numCuts++] = { &edge, atZero, { columnAtOrBelow (std::max (cutLow, (float) columns.getStart())), columnAtOrAbove (std::min (cutHigh, (float) columns.getEnd())) } };

        if (edge.a > 0.0f)
        {
            reachedLow = std::max (reachedLow, reaching);
            insideLow = std::max (insideLow, covering);
        }
        else
        {
            reachedHigh = std::min (reachedHigh, reaching);
            insideHigh = std::min (insideHigh, covering);
        }
    }

    // within the columns, first and last as whole columns rounded outwards or inwards
    const auto toColumns = [&columns] (float low, float high, bool outwards) {
        const float first = std::max (low, (float) columns.getStart());
        const float last = std::min (high, (float) columns.getEnd() - 1.0f);
        if (first > last)
            return juce::Range<int>();
        return outwards ? juce::Range<int> (columnAtOrBelow (first), columnAtOrAbove (last) + 1)
                        : juce::Range<int> (columnAtOrAbove (first), columnAtOrBelow (last) + 1);
    };
    row.reached = toColumns (reachedLow, reachedHigh, true);
    row.inside = toColumns (insideLow, insideHigh, false).getIntersectionWith (row.reached);
    if (row.inside.isEmpty())
        row.inside = { row.reached.getEnd(), row.reached.getEnd() };
    return row;
}

// The renderer's level of a partly covered pixel: 255 all of it.
int coverageLevel (const Row& row, int x) noexcept
{
    float covered = 1.0f;
    for (size_t i = 0; i < row.numCuts; ++i)
    {
        const auto& cut = row.cuts[i];
        if (cut.columns.contains (x))
            covered -= 1.0f - cut.edge->coverageAt (cut.distanceAtZero + cut.edge->a * (float) x);
    }
    return juce::roundToInt (255.0f * std::max (0.0f, covered));
}

using LinearGradient = juce::RenderingHelpers::GradientPixelIterators::Linear;

// The gradient's colours, as the renderer steps through its lookup table.
class Shades
{
public:
    explicit Shades (const juce::ColourGradient& centred)
    {
        const int numEntries = centred.createLookupTable ({}, table);
        shades.reserve ((size_t) numEntries);
        for (int i = 0; i < numEntries; ++i)
            shades.emplace_back (table[i]);
        steps.emplace (centred, juce::AffineTransform(), table, numEntries - 1); // its last entry is the end colour
    }

    // Calls use (x, shade) for the columns [first, end) of row y.
    template <typename Use>
    void forEach (int y, int first, int end, Use&& use) noexcept
    {
        auto& walk = *steps;
        walk.setY (y);
        // in 64 bits: a gradient a pixel or so long has a scale that 32 bits cannot step across a wide view
        const auto step = (juce::int64) walk.scale;
        if (walk.vertical) // one colour a row, where the renderer's setY finds it
        {
            const auto& shade = shades[entryAt ((juce::int64) y * step - walk.start)];
            for (int x = first; x < end; ++x)
                use (x, shade);
            return;
        }
        auto position = (juce::int64) first * step - walk.start;
        for (int x = first; x < end; ++x, position += step)
            use (x, shades[entryAt (position)]);
    }

private:
    size_t entryAt (juce::int64 position) const noexcept
    {
        return (size_t) juce::jlimit ((juce::int64) 0, (juce::int64) steps->numEntries, position >> (int) LinearGradient::numScaleBits);
    }

    juce::HeapBlock<juce::PixelARGB> table; // the renderer's, which steps reads
    std::vector<pixelBlend::Overlay> shades;
    std::optional<LinearGradient> steps;
};

void fillRow (std::uint8_t* line, const Polygon& polygon, Shades& shades, int y, juce::Range<int> columns)
{
    const auto row = rowOf (polygon, y, columns);
    if (row.reached.isEmpty())
        return;

    const auto blendPartly = [&] (int x, const pixelBlend::Overlay& shade) {
        const int level = coverageLevel (row, x);
        if (level >= 255)
            shade.over (line + 3 * x);
        else if (level > 0)
            shade.scaledBy (level).over (line + 3 * x);
    };

    shades.forEach (y, row.reached.getStart(), row.inside.getStart(), blendPartly);
    shades.forEach (y, row.inside.getStart(), row.inside.getEnd(), [line] (int x, const pixelBlend::Overlay& shade) { shade.over (line + 3 * x); });
    shades.forEach (y, row.inside.getEnd(), row.reached.getEnd(), blendPartly);
}
} // namespace

void fill (juce::Image::BitmapData& pixels, const juce::RectangleList<int>& clip,
           std::initializer_list<juce::Point<float>> corners, const juce::ColourGradient& gradient)
{
    jassert (pixels.pixelFormat == juce::Image::RGB && pixels.pixelStride == 3);
    const auto polygon = polygonOf (corners);
    // nothing to cover, or no direction to fade in (a view with no height makes both)
    if (polygon.numEdges < 3 || polygon.bounds.isEmpty() || gradient.point1.getDistanceFrom (gradient.point2) < 1.0e-3f)
        return;

    const auto reach = polygon.bounds.expanded (1.0f).getSmallestIntegerContainer().getIntersection ({ pixels.width, pixels.height });
    if (! clip.intersectsRectangle (reach))
        return;

    // as the renderer does, the gradient is sampled at the pixels' centres
    auto centred = gradient;
    centred.point1 -= { 0.5f, 0.5f };
    centred.point2 -= { 0.5f, 0.5f };
    Shades shades (centred);

    for (const auto& r : clip)
    {
        const auto area = r.getIntersection (reach);
        const juce::Range<int> columns (area.getX(), area.getRight());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            fillRow (pixels.getLinePointer (y), polygon, shades, y, columns);
    }
}
} // namespace pelmora::gradientPolygon
