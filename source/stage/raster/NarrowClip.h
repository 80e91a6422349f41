#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pelmora
{
// The software renderer builds the edge table of a filled shape over the whole
// height of the current clip region, however small the shape is. Narrowing the
// clip to the shape's bounds first gives exactly the same pixels for a fraction
// of the work; the stage fills a few hundred small shapes every frame.
template <typename Draw>
void drawWithin (juce::Graphics& g, juce::Rectangle<float> shapeBounds, Draw&& draw)
{
    juce::Graphics::ScopedSaveState saved (g);
    if (g.reduceClipRegion (shapeBounds.getSmallestIntegerContainer().expanded (1)))
        draw();
}
} // namespace pelmora
