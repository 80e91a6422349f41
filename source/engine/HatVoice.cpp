#include "HatVoice.h"

#include "Crusher.h"
#include "Noise.h"
#include "SampleLandmark.h"
#include "VectorLanes.h"
#include "VoiceRun.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pelmora
{
namespace
{
constexpr double chokeTime = 0.003;
constexpr double filterQ = 0.7;
constexpr int crushPeriod = 3;
constexpr float crushSteps = 40.0f;
constexpr double decaysUntilSilent = 9.0;
constexpr int openHatNote = 46;
constexpr int runLength = 64;
} // namespace

void HatVoice::start (float newVelocity, int noteNumber, int soundIndex, std::uint32_t noteSeed) noexcept
{
    sound = hatSound (soundIndex);
    active = true;
    open = noteNumber == openHatNote;
    velocity = newVelocity;
    age = 0;
    fadeLeft = -1;
    seed = noteSeed;
    std::fill (std::begin (squarePhases), std::end (squarePhases), 0.0);

    highPass.clearState();
    lowPass.clearState();
    highPass.setup (sampleRate, sound.highPassHz, filterQ);
    lowPass.setup (sampleRate, sound.lowPassHz, filterQ);
    const double timeConstant = open ? sound.openDecay : sound.closedDecay;
    const double endTime = timeConstant * decaysUntilSilent;
    const double attack = sound.attack;
    decay.prepare (sampleRate, 0.0, timeConstant);
    rampEndAge = firstSampleWhere (attack * sampleRate, [&] (int k) { return (k / sampleRate) / attack >= 1.0; });
    endAge = firstSampleWhere (endTime * sampleRate, [&] (int k) { return k / sampleRate > endTime; });
}

void HatVoice::startFade() noexcept
{
    fadeLeft = (int) (sampleRate * chokeTime);
}

float HatVoice::pan() const noexcept
{
    return open ? 0.5f - sound.panSpread * 0.6f : 0.5f + sound.panSpread * 0.5f;
}

void HatVoice::render (float* left, float* right, int numSamples) noexcept
{
    for (int done = 0; done < numSamples && active; done += runLength)
        renderRun (left + done, right + done, std::min (runLength, numSamples - done));
}

// A run in passes: the oscillators and noise, the two filters (the serial
// part), the envelope, then the output; every sample takes the same steps as
// it would alone. The state is worked on in locals, which the output stores
// cannot alias.
void HatVoice::renderRun (float* left, float* right, int numSamples) noexcept
{
    const auto run = VoiceRun::next (age, endAge, fadeLeft, numSamples);
    const int count = run.samples;
    float x[runLength], y[runLength];

    mixSources (x, count);

    Svf high = highPass, low = lowPass;
    for (int i = 0; i < count; ++i)
        x[i] = low.process (high.process (x[i]).high).low;
    highPass = high;
    lowPass = low;

    const double rate = sampleRate, attack = sound.attack;
    const int attackEnd = rampEndAge;
    const int firstAge = age;
    decay.run (age, count, [&] (int i, double decayed) {
        const int sampleAge = firstAge + i;
        const double ramp = sampleAge < attackEnd ? (sampleAge / rate) / attack : 1.0;
        y[i] = (float) (decayed * ramp) * x[i];
    });

    if (sound.crush > 0.0f)
        crushRun (y, count, age, crushPeriod, crushSteps, crushHold);

    if (fadeLeft >= 0)
    {
        const double fadeDivisor = sampleRate * chokeTime;
        for (int i = 0; i < count; ++i)
            y[i] *= (float) ((fadeLeft - i) / fadeDivisor);
    }
    fadeLeft = run.fadeLeftAfter (fadeLeft);

    const float position = pan();
    const float gainLeft = std::sqrt (1.0f - position) * 1.4142f;
    const float gainRight = std::sqrt (position) * 1.4142f;
    const float level = velocity * 0.9f;
    for (int i = 0; i < count; ++i)
    {
        const float out = y[i] * level;
        left[i] += out * gainLeft;
        right[i] += out * gainRight;
    }

    age += count;
    if (run.ending != VoiceRun::goesOn)
        active = false;
}

// The filters' input: noise and, with some metal, the six squares.
void HatVoice::mixSources (float* x, int count) noexcept
{
    const float metal = sound.metal;
    const float noiseShare = 1.0f - metal * 0.6f;
    const float squareShare = metal * 0.25f;
    std::uint32_t state = seed;

    if (! (metal > 0.0f))
    {
        for (int i = 0; i < count; ++i)
            x[i] = noiseShare * Noise::next (state) + squareShare * 0.0f;
        seed = state;
        return;
    }

    // The six square oscillators side by side in vector lanes.
    using Phases = xsimd::batch<double, BaselineArch>;
    constexpr int groups = numSquares / (int) Phases::size;
    static_assert (numSquares % Phases::size == 0, "whole vectors of square oscillators");
    Phases phases[groups], increments[groups];
    for (int g = 0; g < groups; ++g)
    {
        phases[g] = Phases::load_unaligned (squarePhases + g * Phases::size);
        alignas (16) double steps[Phases::size];
        for (size_t k = 0; k < Phases::size; ++k)
            steps[k] = squareFrequencies[g * Phases::size + k] / sampleRate;
        increments[g] = Phases::load_aligned (steps);
    }

    const Phases one (1.0), zero (0.0);
    for (int i = 0; i < count; ++i)
    {
        // The squares' +1 and -1 add up to a whole number, exact in any order:
        // twice the number of squares in the first half of their cycle, less six.
        Phases firstHalf (0.0);
        for (int g = 0; g < groups; ++g)
        {
            const Phases p = phases[g] + increments[g];
            phases[g] = p - xsimd::select (p >= one, one, zero);
            firstHalf += xsimd::select (phases[g] < 0.5, one, zero);
        }
        const auto squares = (float) (2.0 * xsimd::hadd (firstHalf) - numSquares);
        x[i] = noiseShare * Noise::next (state) + squareShare * squares;
    }

    for (int g = 0; g < groups; ++g)
        phases[g].store_unaligned (squarePhases + g * Phases::size);
    seed = state;
}
} // namespace pelmora
