#pragma once

#include "StageAnimation.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace pelmora
{
// Everything one frame of the stage is drawn from: the view's size and the
// animation values of the last tick.
struct StageFrame
{
    float width = 0.0f, height = 0.0f;     // the view's size in pixels
    juce::Colour primary, secondary;       // the light colours now
    float energy = 0.0f;                   // how lively the room is, 0..1
    std::array<float, numParts> pulse {};  // each part's hit, 1 on a note, decaying
    std::array<float, numParts> partOn {}; // 1 for a part switched on, else 0
    double beat = 0.0;                     // position in quarter notes
    double time = 0.0;                     // animation time in seconds
    bool playing = false;
    bool calm = false;
    float kickHit = 0.0f; // the kick's flash; none when calm
    float stabHit = 0.0f; // the stabs' flash; none when calm

    static constexpr size_t kick = kickPart, clap = clapPart, hats = hatsPart, stabs = stabsPart;

    static StageFrame from (const StageAnimation& animation, float viewWidth, float viewHeight) noexcept
    {
        StageFrame f;
        f.width = viewWidth;
        f.height = viewHeight;
        f.primary = animation.primaryColour();
        f.secondary = animation.secondaryColour();
        f.energy = animation.energy;
        f.pulse = animation.pulses;
        f.partOn = animation.partOn;
        f.beat = animation.beatPosition;
        f.time = animation.animationTime;
        f.playing = animation.playing;
        f.calm = animation.calm;
        f.kickHit = f.calm ? 0.0f : f.partOn[kick] * f.pulse[kick];
        f.stabHit = f.calm ? 0.0f : f.partOn[stabs] * f.pulse[stabs];
        return f;
    }
};
} // namespace pelmora
