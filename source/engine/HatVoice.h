#pragma once

#include "ExpDecay.h"
#include "SoundPresets.h"
#include "Svf.h"

#include <cstdint>

namespace pelmora
{
// A closed or open hi-hat: six square waves at inharmonic frequencies blended
// with noise, through a high-pass and a low-pass, with an exponential decay and
// a fixed stereo position (closed hats right of centre, open hats left).
struct HatVoice
{
    static constexpr int numSquares = 6;
    static constexpr double squareFrequencies[numSquares] { 410.6, 608.8, 739.2, 1045.4, 1080.0, 1600.0 };

    bool active = false;
    bool open = false;
    double sampleRate = 48000.0;
    int age = 0;
    int fadeLeft = -1; // samples left of a choke fade; -1 = not fading
    float velocity = 1.0f;
    float crushHold = 0.0f;
    double squarePhases[numSquares] {};
    HatSound sound {};
    std::uint32_t seed = 1;
    Svf highPass;
    Svf lowPass;

    void start (float newVelocity, int noteNumber, int soundIndex, std::uint32_t noteSeed) noexcept;
    void startFade() noexcept; // 3 ms

    // Adds the voice into the two channels; clears active when the voice ends.
    void render (float* left, float* right, int numSamples) noexcept;

    // Stereo position: 0 left, 0.5 centre, 1 right.
    float pan() const noexcept;

private:
    void renderRun (float* left, float* right, int numSamples) noexcept;
    void mixSources (float* x, int count) noexcept;

    ExpDecay decay;
    int rampEndAge = 0; // the attack ramp has reached 1
    int endAge = 0;     // the last sample of the decay
};
} // namespace pelmora
