#include "LedWall.h"

#include "stage/raster/PixelBlend.h"
#include "theme/Palette.h"

#include <cmath>

namespace pelmora::ledWall
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr double stoppedSteps = 10.0; // a second

struct Wall
{
    float x0, y0, width, height;
    float gap;    // between two cells
    float border; // of the frame around them

    Wall (float viewWidth, float viewHeight, float scale)
        : x0 (0.22f * viewWidth), y0 (0.12f * viewHeight), width (0.56f * viewWidth), height (0.34f * viewHeight),
          gap (1.6f * scale), border (4.0f * scale)
    {
    }

    juce::Rectangle<float> cell (int index) const
    {
        const int i = index / rows, j = index % rows;
        const float cw = width / (float) columns, ch = height / (float) rows;
        return { x0 + (float) i * cw + 0.5f * gap, y0 + (float) j * ch + 0.5f * gap, cw - gap, ch - gap };
    }

    juce::Rectangle<float> withFrame() const
    {
        return { x0 - border, y0 - border, std::max (width + 2.0f * border, 0.0f), std::max (height + 2.0f * border, 0.0f) };
    }
};

float cellBrightness (const StageFrame& f, float u, float v, float wave, float columnLevel)
{
    float brightness;
    if (! f.playing)
        brightness = 0.05f * wave + 0.05f;
    else if (f.calm)
        brightness = 0.14f * wave * f.energy + 0.05f;
    else
        brightness = (1.0f - 1.4f * std::abs (u - 0.5f)) * 0.45f * f.kickHit + 0.22f * wave * f.energy + 0.06f;

    if (f.playing && columnLevel > 1.0f - v)
        brightness += 0.35f; // the equaliser bar rising from the bottom row

    return juce::jlimit (0.0f, 1.0f, brightness);
}
} // namespace

Cells cellsOf (const StageFrame& f)
{
    Cells cells;
    const float kickLift = 0.4f * f.kickHit + 0.6f;
    // Stopped, the wall only shimmers between 5 % and 10 % of its colours, a
    // level of alpha at a time; it moves on ten times a second, so that the
    // wall (and the DJ in front of it) is not redrawn on every frame for it.
    const double clock = f.playing ? f.time : std::floor (f.time * stoppedSteps) / stoppedSteps;
    const float B = (float) f.beat, T = (float) clock;
    const bool equaliser = f.playing && ! f.calm;

    for (int i = 0; i < columns; ++i)
    {
        const float u = (float) i / (float) (columns - 1);
        const float columnLevel = equaliser
            ? (std::abs (std::sin (0.5f * pi * B + 1.7f * (float) i)) * 0.75f + 0.25f) * (0.7f * f.energy + 0.3f) * kickLift
            : 0.0f;

        for (int j = 0; j < rows; ++j)
        {
            const float v = (float) j / (float) (rows - 1);
            const float wave = std::sin (1.5f * std::sin (0.7f * T + 4.0f * v) + 9.0f * u - 2.2f * T) * 0.5f + 0.5f;
            cells[(size_t) (i * rows + j)] = f.primary.interpolatedWith (f.secondary, 0.3f * v + 0.7f * u)
                                                 .withAlpha (cellBrightness (f, u, v, wave, columnLevel));
        }
    }
    return cells;
}

void drawFrame (juce::Graphics& g, float width, float height, float scale)
{
    g.setColour (theme::stage::ledFrame);
    g.fillRect (Wall (width, height, scale).withFrame());
}

void drawCells (Canvas& canvas, float width, float height, float scale, const Cells& cells)
{
    const Wall wall (width, height, scale);
    // the few rectangles of the region over the wall, rather than all of them for every cell
    auto region = canvas.region;
    region.clipTo (bounds (width, height, scale));
    if (region.isEmpty())
        return;

    const auto regionBounds = region.getBounds();
    for (int index = 0; index < numCells; ++index)
    {
        const auto colour = cells[(size_t) index];
        const auto area = wall.cell (index);
        if (colour.isTransparent() || ! regionBounds.intersects (area.getSmallestIntegerContainer()))
            continue;
        pixelBlend::fillRect (canvas.pixels, area, colour.getPixelARGB(), region);
    }
}

juce::Rectangle<int> cellFootprint (float width, float height, float scale, int index)
{
    return Wall (width, height, scale).cell (index).getSmallestIntegerContainer();
}

juce::Rectangle<int> bounds (float width, float height, float scale)
{
    return Wall (width, height, scale).withFrame().getSmallestIntegerContainer().expanded (1);
}

juce::Rectangle<int> changedArea (const Cells& before, const Cells& after, float width, float height, float scale)
{
    juce::Rectangle<int> area;
    for (int i = 0; i < numCells; ++i)
        if (before[(size_t) i] != after[(size_t) i])
        {
            const auto cell = cellFootprint (width, height, scale, i);
            area = area.isEmpty() ? cell : area.getUnion (cell);
        }
    return area;
}
} // namespace pelmora::ledWall
