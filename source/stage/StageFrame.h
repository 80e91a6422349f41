#pragma once

#include "StageAnimation.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace pelmora
{
// Everything one frame of the stage is drawn from, in the terms of the drawing code:
// the view's size and the animation values of the last tick.
struct StageFrame
{
    float W = 0.0f, H = 0.0f; // the view's size
    juce::Colour c1, c2;      // current primary and secondary light colours
    float E = 0.0f;           // energy 0..1
    std::array<float, 4> pulse {};
    std::array<float, 4> on {};
    double B = 0.0; // beat position in quarter notes
    double T = 0.0; // animation time in seconds
    bool playing = false;
    bool calm = false;
    float kickHit = 0.0f; // the kick's flash; none when calm
    float stabHit = 0.0f; // the stabs' flash; none when calm

    static StageFrame from (const StageAnimation& animation, float width, float height) noexcept
    {
        StageFrame f;
        f.W = width;
        f.H = height;
        f.c1 = animation.primaryColour();
        f.c2 = animation.secondaryColour();
        f.E = animation.energy;
        f.pulse = animation.pulses;
        f.on = animation.partOn;
        f.B = animation.beatPosition;
        f.T = animation.animationTime;
        f.playing = animation.playing;
        f.calm = animation.calm;
        f.kickHit = f.calm ? 0.0f : f.on[kick] * f.pulse[kick];
        f.stabHit = f.calm ? 0.0f : f.on[stabs] * f.pulse[stabs];
        return f;
    }

    static constexpr size_t kick = 0, clap = 1, hats = 2, stabs = 3;
};
} // namespace pelmora
