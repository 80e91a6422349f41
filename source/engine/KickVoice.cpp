#include "KickVoice.h"

#include "FastTanh.h"
#include "Noise.h"
#include "SampleLandmark.h"

#include <algorithm>
#include <cmath>

namespace pelmora
{
namespace
{
constexpr double twoPi = 6.283185307179586476;
constexpr double clickTime = 0.0012;
constexpr double thumpTime = 0.03;
constexpr float noiseSmoothing = 0.08f;
constexpr int crushPeriod = 4;
constexpr float crushSteps = 24.0f;
constexpr double decaysUntilSilent = 9.5;
} // namespace

void KickVoice::start (float newVelocity, int soundIndex, std::uint32_t noteSeed) noexcept
{
    sound = kickSound (soundIndex);
    active = true;
    phase = 0.0;
    age = 0;
    fadeLeft = -1;
    velocity = newVelocity;
    crushHold = 0.0f;
    noiseState = 0.0f;
    seed = noteSeed;

    pitchDecay.prepare (sampleRate, 0.0, sound.pitchTime);
    bodyDecay.prepare (sampleRate, 0.0, sound.decay);
    clickDecay.prepare (sampleRate, 0.0, clickTime);
    thumpDecay.prepare (sampleRate, 0.0, thumpTime);

    const float attackSamples = attackRampSamples();
    const double endTime = (double) sound.decay * decaysUntilSilent;
    rampEndAge = firstSampleWhere (attackSamples, [&] (int k) { return (float) k / attackSamples >= 1.0f; });
    endAge = firstSampleWhere (endTime * sampleRate, [&] (int k) { return k / sampleRate > endTime; });
}

float KickVoice::attackRampSamples() const noexcept
{
    return (float) (sampleRate * 0.0008);
}

void KickVoice::startFade() noexcept
{
    fadeLeft = fadeLength();
}

void KickVoice::render (float* left, float* right, int numSamples) noexcept
{
    if (! active)
        return;

    const float drive = sound.drive * 4.0f + 1.0f;
    const float normaliser = 1.0f / preciseTanh (drive);
    const int fade = fadeLength();
    const float attackSamples = attackRampSamples();
    const double phaseScale = twoPi / sampleRate;
    const double sweep = (double) sound.pitchStartHz - (double) sound.pitchEndHz;
    const bool crush = sound.crush > 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const double frequency = sound.pitchEndHz + sweep * pitchDecay.at (age);
        phase += frequency * phaseScale;
        if (phase > twoPi)
            phase -= twoPi;

        const float n = Noise::next (seed);
        noiseState += (n - noiseState) * noiseSmoothing;

        const float ramp = age < rampEndAge ? (float) age / attackSamples : 1.0f;
        const float body = (float) bodyDecay.at (age) * ramp * (float) std::sin (phase);
        const float click = (float) clickDecay.at (age) * n * sound.click;
        const float thump = (float) thumpDecay.at (age) * noiseState * sound.noise * 4.0f;

        float y = preciseTanh ((body + click + thump) * drive) * normaliser;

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
            y *= (float) remaining / (float) fade;
        }

        y *= velocity * 0.5f;
        left[i] += y;
        right[i] += y;

        if (age++ >= endAge)
        {
            active = false;
            return;
        }
    }
}
} // namespace pelmora
