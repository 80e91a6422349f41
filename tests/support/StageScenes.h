#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Fixed, reproducible states of the stage and of the whole editor: each scene
// builds a processor and a view, plays a groove on a fixed frame clock and
// returns the picture of the last frame. The reference pictures in
// tests/stage/reference are these scenes, rendered by pelmora-stage-pictures.
namespace pelmora::stageScenes
{
// How the frames between the start and the picture are painted.
enum class Painting
{
    lastFrameOnly, // ticks only, then one full paint of a fresh view
    everyFrame     // a paint after every tick, as a window repaints, into one canvas
};

// How a scene is rendered: its painting, and the screen's pixels to a pixel of
// the window (2 on a screen of twice the density, or at a host's content scale
// of 2); the picture has the screen's pixels.
struct Rendering
{
    Painting painting = Painting::lastFrameOnly;
    float scale = 1.0f;
};

struct Scene
{
    const char* name;
    juce::Image (*render) (const Rendering& rendering);
};

const std::vector<Scene>& all();
} // namespace pelmora::stageScenes
