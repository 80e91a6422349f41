#pragma once

#include "stage/model/StageFrame.h"
#include "stage/raster/Canvas.h"

#include <array>
#include <vector>

namespace pelmora
{
// The moving lights: the six lamp beams and the fan of lasers. Each frame's
// lights are worked out first, with their angles in steps that move a beam's
// far end by about a pixel, and then drawn: the same lights draw the same pixels.
namespace lights
{
inline constexpr int numLamps = 6;
inline constexpr int numLasers = 9;

// One lamp's beam: a soft cone with a brighter core, and a glow at the lamp.
struct Beam
{
    juce::Point<float> lamp;
    float angle = 0.0f; // from straight down, positive towards the right
    float length = 0.0f;
    float glowRadius = 0.0f;
    juce::Colour cone, core, glow; // each at the alpha it starts with

    bool operator== (const Beam&) const = default;
};

using Beams = std::array<Beam, numLamps>;

// The fan of green lasers above the DJ, while the hats play in the full lights;
// all but `shown` at their defaults when not shown.
struct Lasers
{
    bool shown = false;
    juce::Point<float> origin;
    float sweep = 0.0f; // the angle the whole fan is turned by
    float length = 0.0f;
    float outerWidth = 0.0f, coreWidth = 0.0f; // of each laser's glow and of its core
    juce::Colour outer, core;

    bool operator== (const Lasers&) const = default;
};

Beams beamsOf (const StageFrame& frame);
Lasers lasersOf (const StageFrame& frame);

void drawBeams (Canvas& canvas, const Beams& beams);
void drawLasers (juce::Graphics& g, const Lasers& lasers);

// Everything a beam's cone can touch, in bands down the view; the glow at its lamp.
juce::RectangleList<int> coneFootprint (const Beam& beam);
juce::Rectangle<int> glowFootprint (const Beam& beam);
juce::RectangleList<int> lasersFootprint (const Lasers& lasers);

// Adds where the beams' or the lasers' drawing differs between two frames:
// the footprints of what changed, where it was and where it is.
void addChangedArea (std::vector<juce::Rectangle<int>>& area, const Beams& before, const Beams& after);
void addChangedArea (std::vector<juce::Rectangle<int>>& area, const Lasers& before, const Lasers& after);

// The x coordinate of lamp i's centre (i = 0..5).
inline float lampCentreX (int i, float viewWidth) noexcept { return (0.16f * (float) i + 0.1f) * viewWidth; }
} // namespace lights
} // namespace pelmora
