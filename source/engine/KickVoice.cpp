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

// The changing state is worked on in locals and stored back at the end: the
// output stores could otherwise alias the float members and force reloads.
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
    const double pitchEnd = sound.pitchEndHz;
    const bool crush = sound.crush > 0.0f;
    const float clickLevel = sound.click, noiseLevel = sound.noise;
    const float level = velocity * 0.5f;

    double oscillatorPhase = phase;
    std::uint32_t state = seed;
    float smoothed = noiseState;
    float hold = crushHold;
    int fading = fadeLeft;
    int sampleAge = age;
    bool ended = false;

    for (int i = 0; i < numSamples; ++i)
    {
        const double frequency = pitchEnd + sweep * pitchDecay.at (sampleAge);
        oscillatorPhase += frequency * phaseScale;
        if (oscillatorPhase > twoPi)
            oscillatorPhase -= twoPi;

        const float n = Noise::next (state);
        smoothed += (n - smoothed) * noiseSmoothing;

        const float ramp = sampleAge < rampEndAge ? (float) sampleAge / attackSamples : 1.0f;
        const float body = (float) bodyDecay.at (sampleAge) * ramp * (float) std::sin (oscillatorPhase);
        const float click = (float) clickDecay.at (sampleAge) * n * clickLevel;
        const float thump = (float) thumpDecay.at (sampleAge) * smoothed * noiseLevel * 4.0f;

        float y = preciseTanh ((body + click + thump) * drive) * normaliser;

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
            y *= (float) remaining / (float) fade;
        }

        y *= level;
        left[i] += y;
        right[i] += y;

        if (sampleAge++ >= endAge)
        {
            ended = true;
            break;
        }
    }

    phase = oscillatorPhase;
    seed = state;
    noiseState = smoothed;
    crushHold = hold;
    fadeLeft = fading;
    age = sampleAge;
    if (ended)
        active = false;
}
} // namespace pelmora
