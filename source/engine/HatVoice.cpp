#include "HatVoice.h"

#include "Noise.h"
#include "SampleLandmark.h"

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

    double increments[numSquares];
    for (int k = 0; k < numSquares; ++k)
        increments[k] = squareFrequencies[k] / sampleRate;

    for (int i = 0; i < numSamples; ++i)
    {
        float squares = 0.0f;
        if (metal > 0.0f)
        {
            for (int k = 0; k < numSquares; ++k)
            {
                double p = squarePhases[k] + increments[k];
                if (p >= 1.0)
                    p -= 1.0;
                squarePhases[k] = p;
                squares += p < 0.5 ? 1.0f : -1.0f;
            }
        }

        const float n = Noise::next (seed);
        const float x = noiseShare * n + squareShare * squares;
        const float high = highPass.process (x).high;
        const float low = lowPass.process (high).low;

        const double ramp = age < rampEndAge ? (age / sampleRate) / sound.attack : 1.0;
        float y = (float) (decay.at (age) * ramp) * low;

        if (crush)
        {
            if (age % crushPeriod == 0)
                crushHold = std::round (y * crushSteps) / crushSteps;
            y = crushHold;
        }

        if (fadeLeft >= 0)
        {
            const int remaining = fadeLeft;
            fadeLeft = remaining - 1;
            if (fadeLeft <= 0)
            {
                active = false;
                return;
            }
            y *= (float) (remaining / fadeDivisor);
        }

        y *= velocity * 0.9f;
        left[i] += y * gainLeft;
        right[i] += y * gainRight;

        if (age++ >= endAge)
        {
            active = false;
            return;
        }
    }
}
} // namespace pelmora
