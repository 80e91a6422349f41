#pragma once

#include "ExpDecay.h"
#include "SoundPresets.h"
#include "Svf.h"

#include <cstdint>

namespace pelmora
{
// The clap: band-passed noise shaped into short bursts and a decaying tail, with
// an optional sine body ("Snap", "Rim"). The right channel blends in a second,
// independent noise source, so the sides are decorrelated yet related.
struct ClapVoice
{
    bool active = false;
    double sampleRate = 48000.0;
    double tonePhase = 0.0; // radians, not wrapped
    int age = 0;
    float velocity = 1.0f;
    ClapSound sound {};
    std::uint32_t seedLeft = 1;
    std::uint32_t seedRight = 1;
    Svf filterLeft;
    Svf filterRight;

    void start (float newVelocity, int soundIndex, int noteIndex, std::uint32_t noteSeed) noexcept;

    // Adds the voice into the two channels; clears active when the voice ends.
    void render (float* left, float* right, int numSamples) noexcept;

    // The seed of the right channel's noise, from the note's index in the loop. Never 0.
    static std::uint32_t rightSeed (int noteIndex) noexcept;

private:
    void renderRun (float* left, float* right, int numSamples) noexcept;
    void renderEnvelope (float* envelopes, int count) noexcept;

    ExpDecay tailDecay, bodyDecay;

    // Sample counts from the note's start: the bursts are over, the tail has
    // begun, its entry ramp has reached full level, and the last sample.
    int burstsEndAge = 0;
    int tailAge = 0;
    int tailRampEndAge = 0;
    int endAge = 0;
};
} // namespace pelmora
