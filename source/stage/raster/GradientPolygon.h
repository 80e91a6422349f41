#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

namespace pelmora::gradientPolygon
{
// Fills a convex polygon of three or four corners with a linear gradient into
// an RGB picture, within the clip. The light beams are such shapes, cones tens
// of pixels wide drawn every frame, whose inside the renderer blends a pixel at
// a time through its edge table; here a row's covered pixels are blended
// straight from the gradient, and only the few pixels on its edges are worked
// out one by one.
//
// The colour of each pixel is the renderer's own (its lookup table and its
// fixed-point walk along the gradient, blended with its arithmetic). An edge
// covers a pixel as the renderer's edge table does: a steep edge by where it
// crosses the middle of the row, a shallower one by the area it cuts off. Where
// two edges cut one pixel (a corner, a line under two pixels thick) their
// coverage is combined approximately.
void fill (juce::Image::BitmapData& pixels, const juce::RectangleList<int>& clip,
           std::initializer_list<juce::Point<float>> corners, const juce::ColourGradient& gradient);
} // namespace pelmora::gradientPolygon
