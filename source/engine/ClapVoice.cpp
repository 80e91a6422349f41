#include "ClapVoice.h"

#include "Noise.h"
#include "SampleLandmark.h"
#include "VoiceRun.h"

#include <algorithm>
#include <cmath>

namespace pelmora
{
namespace
{
constexpr double twoPi = 6.283185307179586476;
constexpr double burstTime = 0.0028; // time constant of each burst's spike
constexpr double tailRampTime = 0.0006;
constexpr double tailStartLevel = 0.2;
constexpr double bodyTime = 0.025;
constexpr double decaysUntilSilent = 9.0;
constexpr float rightFilterRatio = 1.07f;
constexpr int runLength = 64;
} // namespace

std::uint32_t ClapVoice::rightSeed (int noteIndex) noexcept
{
    constexpr std::uint32_t clapPart = 1;
    const std::uint32_t mixed = (clapPart * 104729u + (std::uint32_t) noteIndex * 7919u + 17u) ^ 0xABCDEFu;
    const std::uint32_t seed = 0x9E3779B9u - mixed * 0x61C8864Fu;
    return seed == 0 ? 1u : seed;
}

void ClapVoice::start (float newVelocity, int soundIndex, int noteIndex, std::uint32_t noteSeed) noexcept
{
    sound = clapSound (soundIndex);
    active = true;
    age = 0;
    velocity = newVelocity;
    tonePhase = 0.0;

    seedLeft = noteSeed;
    seedRight = rightSeed (noteIndex);

    filterLeft.clearState();
    filterRight.clearState();
    filterLeft.setup (sampleRate, sound.bandHz, sound.bandQ);
    filterRight.setup (sampleRate, sound.bandHz * rightFilterRatio, sound.bandQ);

    const double spacing = sound.burstSpacing;
    const int spikes = std::max (sound.bursts - 1, 0);
    const double tailStart = spikes * spacing;
    const double endTime = (double) sound.decay * decaysUntilSilent;
    tailDecay.prepare (sampleRate, tailStart, sound.decay);
    bodyDecay.prepare (sampleRate, 0.0, bodyTime);

    // The last spike is the one that ends last: once it has, no spike sounds.
    const int lastSpike = spikes - 1;
    auto elapsed = [this] (int k) { return k / sampleRate; };
    burstsEndAge = spikes == 0 ? 0 : firstSampleWhere (tailStart * sampleRate, [&] (int k) { return elapsed (k) - lastSpike * spacing >= spacing; });
    tailAge = firstSampleWhere (tailStart * sampleRate, [&] (int k) { return elapsed (k) - tailStart >= 0.0; });
    tailRampEndAge = firstSampleWhere ((tailStart + tailRampTime) * sampleRate,
                                       [&] (int k) { return (elapsed (k) - tailStart) / tailRampTime + tailStartLevel >= 1.0; });
    endAge = firstSampleWhere ((tailStart + endTime) * sampleRate, [&] (int k) { return elapsed (k) - tailStart > endTime; });
}

void ClapVoice::render (float* left, float* right, int numSamples) noexcept
{
    for (int done = 0; done < numSamples && active; done += runLength)
        renderRun (left + done, right + done, std::min (runLength, numSamples - done));
}

// A run in passes: the envelope, the noise through the filters (the serial
// part), the body, then the output; every sample takes the same steps as it
// would alone. The state is worked on in locals, which the output stores
// cannot alias.
void ClapVoice::renderRun (float* left, float* right, int numSamples) noexcept
{
    const auto run = VoiceRun::next (age, endAge, -1, numSamples);
    const int count = run.samples;
    float envelopes[runLength], bandLeft[runLength], bandRight[runLength], bodies[runLength];

    renderEnvelope (envelopes, count);

    const float width = sound.width;
    Svf filteredLeft = filterLeft, filteredRight = filterRight;
    std::uint32_t stateLeft = seedLeft, stateRight = seedRight;
    for (int i = 0; i < count; ++i)
    {
        const float noiseLeft = Noise::next (stateLeft);
        const float noiseRight = Noise::next (stateRight);
        bandLeft[i] = filteredLeft.process (noiseLeft).band;
        bandRight[i] = filteredRight.process (noiseRight * width + noiseLeft * (1.0f - width)).band;
    }
    filterLeft = filteredLeft;
    filterRight = filteredRight;
    seedLeft = stateLeft;
    seedRight = stateRight;

    std::fill_n (bodies, count, 0.0f);
    if (sound.tone > 0.0f)
    {
        const double toneStep = sound.toneHz * twoPi / sampleRate;
        const float tone = sound.tone;
        double phase = tonePhase;
        bodyDecay.run (age, count, [&] (int i, double decayed) {
            phase += toneStep;
            bodies[i] = (float) (decayed * std::sin (phase)) * tone;
        });
        tonePhase = phase;
    }

    const float gain = velocity * 0.62f;
    for (int i = 0; i < count; ++i)
    {
        const float body = bodies[i] * 0.5f;
        left[i] += (bandLeft[i] * envelopes[i] * 1.8f + body) * gain;
        right[i] += (bandRight[i] * envelopes[i] * 1.8f + body) * gain;
    }

    age += count;
    if (run.ending != VoiceRun::goesOn)
        active = false;
}

// The louder of the bursts (while they last) and the tail (once it has begun).
void ClapVoice::renderEnvelope (float* envelopes, int count) noexcept
{
    const double spacing = sound.burstSpacing;
    const int spikes = std::max (sound.bursts - 1, 0);
    const double tailStart = spikes * spacing;
    const double rate = sampleRate;

    double bursts[runLength];
    for (int i = 0; i < count; ++i)
    {
        const int sampleAge = age + i;
        double envelope = 0.0;
        if (sampleAge < burstsEndAge)
        {
            const double t = sampleAge / rate;
            for (int j = 0; j < spikes; ++j)
            {
                const double u = t - j * spacing;
                if (u >= 0.0 && u < spacing)
                    envelope = std::max (envelope, std::exp (-u / burstTime));
            }
        }
        bursts[i] = envelope;
    }

    const int tailFrom = std::clamp (tailAge - age, 0, count);
    for (int i = 0; i < tailFrom; ++i)
        envelopes[i] = (float) bursts[i];

    const int firstAge = age + tailFrom;
    const int rampEnd = tailRampEndAge;
    tailDecay.run (firstAge, count - tailFrom, [&] (int k, double decayed) {
        const int i = tailFrom + k;
        const int sampleAge = firstAge + k;
        const double ramp = sampleAge < rampEnd ? std::min ((sampleAge / rate - tailStart) / tailRampTime + tailStartLevel, 1.0) : 1.0;
        envelopes[i] = (float) std::max (bursts[i], decayed * ramp);
    });
}
} // namespace pelmora
