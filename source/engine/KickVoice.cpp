#include "KickVoice.h"

#include "FastTanh.h"
#include "Crusher.h"
#include "Noise.h"
#include "SampleLandmark.h"
#include "TanhBlock.h"
#include "VoiceRun.h"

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
constexpr int runLength = 64;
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
    for (int done = 0; done < numSamples && active; done += runLength)
        renderRun (left + done, right + done, std::min (runLength, numSamples - done));
}

// A run in passes: the serial state (phase, noise, decays) first, then the
// sines, the saturation several samples at a time, and the output. Every
// sample takes the same steps as it would alone.
void KickVoice::renderRun (float* left, float* right, int numSamples) noexcept
{
    const auto run = VoiceRun::next (age, endAge, fadeLeft, numSamples);
    const int count = run.samples;

    double phases[runLength];
    float noise[runLength], thumpNoise[runLength], bodyLevels[runLength], clickLevels[runLength], thumpLevels[runLength];
    float y[runLength];

    const double phaseScale = twoPi / sampleRate;
    const double sweep = (double) sound.pitchStartHz - (double) sound.pitchEndHz;
    const double pitchEnd = sound.pitchEndHz;
    double oscillatorPhase = phase;
    pitchDecay.run (age, count, [&] (int i, double decayed) {
        const double frequency = pitchEnd + sweep * decayed;
        oscillatorPhase += frequency * phaseScale;
        if (oscillatorPhase > twoPi)
            oscillatorPhase -= twoPi;
        phases[i] = oscillatorPhase;
    });
    phase = oscillatorPhase;

    std::uint32_t state = seed;
    float smoothed = noiseState;
    for (int i = 0; i < count; ++i)
    {
        noise[i] = Noise::next (state);
        smoothed += (noise[i] - smoothed) * noiseSmoothing;
        thumpNoise[i] = smoothed;
    }
    seed = state;
    noiseState = smoothed;

    bodyDecay.run (age, count, [&] (int i, double decayed) { bodyLevels[i] = (float) decayed; });
    clickDecay.run (age, count, [&] (int i, double decayed) { clickLevels[i] = (float) decayed; });
    thumpDecay.run (age, count, [&] (int i, double decayed) { thumpLevels[i] = (float) decayed; });

    const float drive = sound.drive * 4.0f + 1.0f;
    const float attackSamples = attackRampSamples();
    const float clickAmount = sound.click, noiseAmount = sound.noise;
    for (int i = 0; i < count; ++i)
    {
        const int sampleAge = age + i;
        const float ramp = sampleAge < rampEndAge ? (float) sampleAge / attackSamples : 1.0f;
        const float body = bodyLevels[i] * ramp * (float) std::sin (phases[i]);
        const float click = clickLevels[i] * noise[i] * clickAmount;
        const float thump = thumpLevels[i] * thumpNoise[i] * noiseAmount * 4.0f;
        y[i] = (body + click + thump) * drive;
    }

    preciseTanhInPlace (y, count);
    const float normaliser = 1.0f / preciseTanh (drive);
    for (int i = 0; i < count; ++i)
        y[i] *= normaliser;

    if (sound.crush > 0.0f)
        crushRun (y, count, age, crushPeriod, crushSteps, crushHold);

    if (fadeLeft >= 0)
    {
        const int fade = fadeLength();
        for (int i = 0; i < count; ++i)
            y[i] *= (float) (fadeLeft - i) / (float) fade;
    }
    fadeLeft = run.fadeLeftAfter (fadeLeft);

    const float level = velocity * 0.5f;
    for (int i = 0; i < count; ++i)
    {
        const float out = y[i] * level;
        left[i] += out;
        right[i] += out;
    }

    age += count;
    if (run.ending != VoiceRun::goesOn)
        active = false;
}
} // namespace pelmora
