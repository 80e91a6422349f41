#include "KickVoice.h"

#include "Noise.h"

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
    const float normaliser = 1.0f / std::tanh (drive);
    const int fade = fadeLength();
    const float attackSamples = (float) (sampleRate * 0.0008);
    const double phaseScale = twoPi / sampleRate;
    const double sweep = (double) sound.pitchStartHz - (double) sound.pitchEndHz;
    const double endTime = (double) sound.decay * decaysUntilSilent;
    const bool crush = sound.crush > 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const double t = age / sampleRate;

        const double frequency = sound.pitchEndHz + sweep * std::exp (-t / sound.pitchTime);
        phase += frequency * phaseScale;
        if (phase > twoPi)
            phase -= twoPi;

        const float n = Noise::next (seed);
        noiseState += (n - noiseState) * noiseSmoothing;

        const float body = (float) std::exp (-t / sound.decay) * std::min ((float) age / attackSamples, 1.0f)
                         * (float) std::sin (phase);
        const float click = (float) std::exp (-t / clickTime) * n * sound.click;
        const float thump = (float) std::exp (-t / thumpTime) * noiseState * sound.noise * 4.0f;

        float y = std::tanh ((body + click + thump) * drive) * normaliser;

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

        ++age;
        if (t > endTime)
        {
            active = false;
            return;
        }
    }
}
} // namespace pelmora
