#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

namespace pelmora::gradientPolygon
{
// Fills a convex polygon of three or four corners with a linear gradient into
// an RGB picture, within the clip. The light beams and lasers are such shapes,
// long and thin, drawn every frame; building the renderer's edge table for them
// and walking it costs several times the blending itself.
//
// The colour of each pixel is the renderer's own (its lookup table and its
// fixed-point walk along the gradient, blended with its arithmetic). The edges
// are smoothed by the distance of each pixel's centre from them, which covers a
// pixel within a level or two of the renderer's exact area along the long sides
// of a thin shape, and approximately at its corners.
void fill (juce::Image::BitmapData& pixels, const juce::RectangleList<int>& clip,
           std::initializer_list<juce::Point<float>> corners, const juce::ColourGradient& gradient);
} // namespace pelmora::gradientPolygon
