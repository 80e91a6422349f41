#pragma once

#include "ExpDecay.h"
#include "SoundPresets.h"

#include <cstdint>

namespace pelmora
{
// The kick drum: a sine with an exponential pitch sweep, a noise click, a
// low-passed noise thump and a saturator normalised so the peak level does not
// depend on the drive. Mono: the same signal goes to both channels.
struct KickVoice
{
    bool active = false;
    double sampleRate = 48000.0;
    double phase = 0.0; // radians, kept at or below 2 pi
    int age = 0;        // samples rendered since the note started
    int fadeLeft = -1;  // samples left of a fade-out; -1 = not fading
    float velocity = 1.0f;
    float crushHold = 0.0f;  // the value the crusher holds
    float noiseState = 0.0f; // the low-passed noise of the thump
    KickSound sound {};
    std::uint32_t seed = 74565; // noise generator state

    void start (float newVelocity, int soundIndex, std::uint32_t noteSeed) noexcept;
    void startFade() noexcept; // 4 ms
    int fadeLength() const noexcept { return (int) (sampleRate * 0.004); }

    // Adds the voice into both channels; clears active when the voice ends.
    void render (float* left, float* right, int numSamples) noexcept;

private:
    float attackRampSamples() const noexcept;
    void renderRun (float* left, float* right, int numSamples) noexcept;

    int rampEndAge = 0; // the attack ramp has reached 1
    int endAge = 0;     // the last sample of the decay

    // The four exponentials of the note: pitch sweep, body, click and thump.
    ExpDecay pitchDecay, bodyDecay, clickDecay, thumpDecay;
};
} // namespace pelmora
