#include "HatVoice.h"

#include "Noise.h"
#include "SampleLandmark.h"
#include "VectorLanes.h"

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

// The voice's changing state is worked on in locals and stored back at the end:
// the output stores could otherwise alias the float members, which the
// compiler would then have to reload for every sample.
void HatVoice::render (float* left, float* right, int numSamples) noexcept
{
    if (! active)
        return;

    const float position = pan();
    const float gainLeft = std::sqrt (1.0f - position) * 1.4142f;
    const float gainRight = std::sqrt (position) * 1.4142f;
    const double fadeDivisor = sampleRate * chokeTime;
    const float metal = sound.metal;
    const float noiseShare = 1.0f - metal * 0.6f;
    const float squareShare = metal * 0.25f;
    const bool crush = sound.crush > 0.0f;
    const double rate = sampleRate, attack = sound.attack;
    const float level = velocity * 0.9f;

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
    Svf high = highPass, low = lowPass;
    std::uint32_t state = seed;
    float hold = crushHold;
    int fading = fadeLeft;
    int sampleAge = age;
    bool ended = false;

    for (int i = 0; i < numSamples; ++i)
    {
        // The squares' +1 and -1 add up to a whole number, exact in any order:
        // twice the number of squares in the first half of their cycle, less six.
        float squares = 0.0f;
        if (metal > 0.0f)
        {
            const Phases one (1.0), zero (0.0);
            Phases firstHalf (0.0);
            for (int g = 0; g < groups; ++g)
            {
                const Phases p = phases[g] + increments[g];
                phases[g] = p - xsimd::select (p >= one, one, zero);
                firstHalf += xsimd::select (phases[g] < 0.5, one, zero);
            }
            squares = (float) (2.0 * xsimd::hadd (firstHalf) - numSquares);
        }

        const float n = Noise::next (state);
        const float x = noiseShare * n + squareShare * squares;
        const float filtered = low.process (high.process (x).high).low;

        const double ramp = sampleAge < rampEndAge ? (sampleAge / rate) / attack : 1.0;
        float y = (float) (decay.at (sampleAge) * ramp) * filtered;

        if (crush)
        {
            if (sampleAge % crushPeriod == 0)
                hold = std::round (y * crushSteps) / crushSteps;
            y = hold;
        }

        if (fading >= 0)
        {
            const int remaining = fading;
            fading = remaining - 1;
            if (fading <= 0)
            {
                ended = true;
                break;
            }
            y *= (float) (remaining / fadeDivisor);
        }

        y *= level;
        left[i] += y * gainLeft;
        right[i] += y * gainRight;

        if (sampleAge++ >= endAge)
        {
            ended = true;
            break;
        }
    }

    for (int g = 0; g < groups; ++g)
        phases[g].store_unaligned (squarePhases + g * Phases::size);
    highPass = high;
    lowPass = low;
    seed = state;
    crushHold = hold;
    fadeLeft = fading;
    age = sampleAge;
    if (ended)
        active = false;
}
} // namespace pelmora
