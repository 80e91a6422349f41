#include "Silhouette.h"

#include <algorithm>

namespace pelmora
{
namespace
{
juce::Range<int> unite (juce::Range<int> a, juce::Range<int> b) noexcept
{
    if (a.isEmpty())
        return b;
    return b.isEmpty() ? a : a.getUnionWith (b);
}
} // namespace

void Silhouette::Coverage::take (const juce::EdgeTable& table)
{
    area = table.getMaximumBounds();
    const auto cells = (size_t) area.getWidth() * (size_t) area.getHeight();
    if (levels.size() < cells)
        levels.resize (cells, 0); // cleared after every use, so only new cells need zeroing
    spans.assign ((size_t) area.getHeight(), {});
    table.iterate (*this);
}

void Silhouette::Coverage::setEdgeTableYPos (int y) noexcept
{
    currentRow = levels.data() + offsetOf (area.getX(), y);
    currentSpan = &spans[(size_t) (y - area.getY())];
}

void Silhouette::Coverage::clear() noexcept
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        if (const auto s = span (y); ! s.isEmpty())
            std::fill_n (levels.data() + offsetOf (s.getStart(), y), s.getLength(), (std::uint16_t) 0);
    area = {};
}

void Silhouette::draw (Canvas& canvas, const juce::Path& outline, std::initializer_list<Rim> rims,
                       juce::Colour body, juce::Rectangle<int> limit)
{
    jassert (rims.size() <= (size_t) maxRims && body.isOpaque());
    auto& pixels = canvas.pixels;
    jassert (pixels.pixelFormat == juce::Image::RGB && pixels.pixelStride == 3);

    auto shape = outline.getBounds();
    for (const auto& rim : rims)
        shape = shape.getUnion (outline.getBounds() + rim.offset);

    // the whole figure within the picture, so that what is kept serves any region
    const auto area = shape.getSmallestIntegerContainer().expanded (1).getIntersection (limit).getIntersection ({ pixels.width, pixels.height });
    if (area.isEmpty() || ! canvas.region.intersectsRectangle (area))
        return;

    if (! holds (outline, rims, area))
        cover (outline, rims, area);

    const int numRims = (int) rims.size();
    std::array<juce::PixelARGB, maxRims> rimColours {};
    size_t pass = 0;
    for (const auto& rim : rims)
        rimColours[pass++] = rim.colour.getPixelARGB();

    for (const auto& r : canvas.region)
        if (const auto part = r.getIntersection (area); ! part.isEmpty())
            composite (pixels, part, numRims, rimColours, body.getPixelARGB());
}

bool Silhouette::holds (const juce::Path& outline, std::initializer_list<Rim> rims, juce::Rectangle<int> area) const
{
    if (area != coveredArea || rims.size() != coveredOffsets.size() || outline != coveredOutline)
        return false;
    size_t i = 0;
    for (const auto& rim : rims)
        if (rim.offset != coveredOffsets[i++])
            return false;
    return true;
}

void Silhouette::cover (const juce::Path& outline, std::initializer_list<Rim> rims, juce::Rectangle<int> area)
{
    for (auto& p : passes)
        p.clear();

    coveredOffsets.clear();
    size_t pass = 0;
    for (const auto& rim : rims)
    {
        passes[pass++].take (juce::EdgeTable (area, outline, juce::AffineTransform::translation (rim.offset)));
        coveredOffsets.push_back (rim.offset);
    }
    passes[maxRims].take (juce::EdgeTable (area, outline, {}));
    coveredOutline = outline;
    coveredArea = area;
}

void Silhouette::composite (juce::Image::BitmapData& pixels, juce::Rectangle<int> part, int numRims,
                            const std::array<juce::PixelARGB, maxRims>& rimColours, juce::PixelARGB body)
{
    const auto& bodyPass = passes[maxRims];
    const int left = bodyPass.getArea().getX(); // every pass covers the same area
    std::array<const std::uint16_t*, maxRims> rimRows {};

    for (int y = part.getY(); y < part.getBottom(); ++y)
    {
        auto touched = bodyPass.span (y);
        for (int i = 0; i < numRims; ++i)
            touched = unite (touched, passes[(size_t) i].span (y));
        touched = touched.getIntersectionWith ({ part.getX(), part.getRight() });
        if (touched.isEmpty())
            continue;

        const auto* bodyRow = bodyPass.row (y);
        for (int i = 0; i < numRims; ++i)
            rimRows[(size_t) i] = passes[(size_t) i].row (y);

        auto* pixel = reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (touched.getStart(), y));
        for (int c = touched.getStart() - left; c < touched.getEnd() - left; ++c, ++pixel)
        {
            // Each pass as the renderer's solid fill would leave the pixel: blended
            // by the multiplier, or replaced where an opaque colour covers it.
            const auto bodyLevel = bodyRow[c];
            if (bodyLevel == 256)
            {
                pixel->set (body);
                continue;
            }

            for (int i = 0; i < numRims; ++i)
                if (const auto level = rimRows[(size_t) i][c]; level != 0)
                    pixel->blend (rimColours[(size_t) i], level);

            if (bodyLevel != 0)
                pixel->blend (body, bodyLevel);
        }
    }
}
} // namespace pelmora
