#include "CoverageRuns.h"

#include <algorithm>

namespace pelmora
{
// EdgeTable::iterate's callback: the runs of each row, left to right, with
// neighbours of the same level joined.
class CoverageRuns::Collector
{
public:
    Collector (std::vector<Run>& runsToFill, std::vector<std::uint32_t>& rowStartsToFill, juce::Rectangle<int> area)
        : runs (runsToFill), rowStarts (rowStartsToFill), top (area.getY()), height (area.getHeight())
    {
        runs.clear();
        rowStarts.assign ((size_t) height + 1, 0);
    }

    void setEdgeTableYPos (int y) noexcept
    {
        startRowsUpTo (y - top);
    }

    // A single partly covered pixel blends the colour scaled by its level, a run
    // of them by level + 1 (PixelARGB::multiplyAlpha), a covered one all of it.
    void handleEdgeTablePixel (int x, int alphaLevel) { add (x, 1, alphaLevel); }
    void handleEdgeTablePixelFull (int x) { add (x, 1, full); }
    void handleEdgeTableLine (int x, int width, int alphaLevel) { add (x, width, alphaLevel + 1); }
    void handleEdgeTableLineFull (int x, int width) { add (x, width, full); }

    void finish()
    {
        startRowsUpTo (height);
    }

private:
    // Rows up to (not including) row are complete.
    void startRowsUpTo (int row) noexcept
    {
        for (; currentRow < row; ++currentRow)
            rowStarts[(size_t) currentRow + 1] = (std::uint32_t) runs.size();
    }

    void add (int x, int width, int level)
    {
        if (level <= 0 || width <= 0)
            return;
        const bool inThisRow = runs.size() > rowStarts[(size_t) currentRow];
        if (inThisRow && runs.back().level == level && runs.back().x + runs.back().width == x)
            runs.back().width += width;
        else
            runs.push_back ({ x, width, level });
    }

    std::vector<Run>& runs;
    std::vector<std::uint32_t>& rowStarts;
    int top, height;
    int currentRow = 0; // the row runs are added to, from the top of the area
};

CoverageRuns::CoverageRuns (const juce::Path& path, const juce::AffineTransform& transform)
{
    const auto area = path.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1);
    if (area.isEmpty())
        return;

    const juce::EdgeTable table (area, path, transform);
    Collector collector (runs, rowStarts, area);
    table.iterate (collector);
    collector.finish();

    // the rows and columns the runs reach
    int left = area.getRight(), right = area.getX(), first = area.getBottom(), last = area.getY();
    for (int row = 0; row < area.getHeight(); ++row)
    {
        const auto begin = rowStarts[(size_t) row], end = rowStarts[(size_t) row + 1];
        if (begin == end)
            continue;
        first = std::min (first, area.getY() + row);
        last = std::max (last, area.getY() + row + 1);
        left = std::min (left, runs[begin].x);
        right = std::max (right, runs[end - 1].x + runs[end - 1].width);
    }

    if (first >= last)
    {
        runs.clear();
        rowStarts.clear();
        return;
    }

    // keep only the rows that hold runs
    rowStarts.erase (rowStarts.begin() + (last - area.getY()) + 1, rowStarts.end());
    rowStarts.erase (rowStarts.begin(), rowStarts.begin() + (first - area.getY()));
    bounds = juce::Rectangle<int>::leftTopRightBottom (left, first, right, last);
}

CoverageRuns CoverageRuns::without (const CoverageRuns& cover) const
{
    CoverageRuns result;
    if (isEmpty())
        return result;

    result.rowStarts.reserve (rowStarts.size());
    int left = bounds.getRight(), right = bounds.getX(), first = bounds.getBottom(), last = bounds.getY();
    std::vector<juce::Range<int>> covered;

    for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
    {
        result.rowStarts.push_back ((std::uint32_t) result.runs.size());

        // the fully covered spans of the cover in this row
        covered.clear();
        if (! cover.isEmpty() && y >= cover.bounds.getY() && y < cover.bounds.getBottom())
            for (auto* c = cover.rowBegin (y); c != cover.rowEnd (y); ++c)
                if (c->level == full)
                {
                    if (! covered.empty() && covered.back().getEnd() == c->x)
                        covered.back().setEnd (c->x + c->width);
                    else
                        covered.push_back ({ c->x, c->x + c->width });
                }

        for (auto* r = rowBegin (y); r != rowEnd (y); ++r)
        {
            int x = r->x;
            const int end = r->x + r->width;
            for (const auto& span : covered)
            {
                if (span.getEnd() <= x || span.getStart() >= end)
                    continue;
                if (span.getStart() > x)
                    result.runs.push_back ({ x, span.getStart() - x, r->level });
                x = std::max (x, span.getEnd());
            }
            if (x < end)
                result.runs.push_back ({ x, end - x, r->level });
        }

        if (result.runs.size() > result.rowStarts.back())
        {
            first = std::min (first, y);
            last = y + 1;
            left = std::min (left, result.runs[result.rowStarts.back()].x);
            right = std::max (right, result.runs.back().x + result.runs.back().width);
        }
    }
    result.rowStarts.push_back ((std::uint32_t) result.runs.size());

    if (first >= last)
        return {};

    result.rowStarts.erase (result.rowStarts.begin() + (last - bounds.getY()) + 1, result.rowStarts.end());
    result.rowStarts.erase (result.rowStarts.begin(), result.rowStarts.begin() + (first - bounds.getY()));
    result.bounds = juce::Rectangle<int>::leftTopRightBottom (left, first, right, last);
    return result;
}

void CoverageRuns::blendInto (juce::Image::BitmapData& pixels, juce::Point<int> offset, juce::Rectangle<int> clip,
                              const pixelBlend::OverlayLevels& colour) const noexcept
{
    jassert (pixels.pixelFormat == juce::Image::RGB && pixels.pixelStride == 3);
    const auto area = (bounds + offset).getIntersection (clip).getIntersection ({ pixels.width, pixels.height });
    if (area.isEmpty())
        return;

    // Most shapes lie across the clip whole: their runs need no clipping then.
    const bool wholeRows = bounds.getX() + offset.x >= area.getX() && bounds.getRight() + offset.x <= area.getRight();
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        auto* line = pixels.getLinePointer (y);
        const int row = y - offset.y;
        const auto* end = rowEnd (row);
        if (wholeRows)
        {
            for (auto* r = rowBegin (row); r != end; ++r)
            {
                // most runs are a single pixel along an edge
                const auto& overlay = colour.at (r->level);
                auto* pixel = line + 3 * (r->x + offset.x);
                if (r->width == 1)
                    overlay.overOne (pixel);
                else
                    overlay.overRun (pixel, r->width);
            }
            continue;
        }

        const int left = area.getX() - offset.x, right = area.getRight() - offset.x;
        for (auto* r = rowBegin (row); r != end; ++r)
        {
            const int start = std::max (r->x, left);
            const int stop = std::min (r->x + r->width, right);
            if (start < stop)
                colour.at (r->level).overRun (line + 3 * (start + offset.x), stop - start);
        }
    }
}
} // namespace pelmora
