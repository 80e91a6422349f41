#pragma once

#include "StageAnimation.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace pelmora
{
// Everything one frame of the stage is drawn from: the size of the picture it
// is drawn into and the animation values of the last tick.
//
// The picture has the screen's own pixels: on a screen of twice the density
// (or a host's content scale of 2) it is twice the view's width and height, and
// everything is drawn in its place there, sharp. The room's shapes follow the
// picture's size; what the stage draws in pixels (line widths, the read-outs'
// text and pills, the truss's bars, the lamps) is scale times as many.
struct StageFrame
{
    float width = 0.0f, height = 0.0f;     // the picture's size in pixels
    float scale = 1.0f;                    // its pixels to a pixel of the view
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

    static StageFrame from (const StageAnimation& animation, float pictureWidth, float pictureHeight, float pixelScale = 1.0f) noexcept
    {
        StageFrame f;
        f.width = pictureWidth;
        f.height = pictureHeight;
        f.scale = pixelScale;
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
