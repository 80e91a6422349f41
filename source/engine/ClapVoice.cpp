#include "ClapVoice.h"

#include "Noise.h"
#include "SampleLandmark.h"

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

// The changing state is worked on in locals and stored back at the end: the
// output stores could otherwise alias the float members and force reloads.
void ClapVoice::render (float* left, float* right, int numSamples) noexcept
{
    if (! active)
        return;

    const double spacing = sound.burstSpacing;
    const int spikes = std::max (sound.bursts - 1, 0);
    const double tailStart = spikes * spacing;
    const double toneStep = sound.toneHz * twoPi / sampleRate;
    const bool hasBody = sound.tone > 0.0f;
    const float width = sound.width;
    const float tone = sound.tone;
    const float gain = velocity * 0.62f;
    const double rate = sampleRate;

    Svf bandLeft = filterLeft, bandRight = filterRight;
    std::uint32_t stateLeft = seedLeft, stateRight = seedRight;
    double bodyPhase = tonePhase;
    int sampleAge = age;
    bool ended = false;

    for (int i = 0; i < numSamples; ++i)
    {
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

        if (sampleAge >= tailAge)
        {
            const double ramp = sampleAge < tailRampEndAge ? std::min ((sampleAge / rate - tailStart) / tailRampTime + tailStartLevel, 1.0) : 1.0;
            envelope = std::max (envelope, tailDecay.at (sampleAge) * ramp);
        }

        const float noiseLeft = Noise::next (stateLeft);
        const float noiseRight = Noise::next (stateRight);
        const float outLeft = bandLeft.process (noiseLeft).band;
        const float outRight = bandRight.process (noiseRight * width + noiseLeft * (1.0f - width)).band;

        float body = 0.0f;
        if (hasBody)
        {
            bodyPhase += toneStep;
            body = (float) (bodyDecay.at (sampleAge) * std::sin (bodyPhase)) * tone;
        }
        body *= 0.5f;

        const auto e = (float) envelope;
        left[i] += (outLeft * e * 1.8f + body) * gain;
        right[i] += (outRight * e * 1.8f + body) * gain;

        if (sampleAge++ >= endAge)
        {
            ended = true;
            break;
        }
    }

    filterLeft = bandLeft;
    filterRight = bandRight;
    seedLeft = stateLeft;
    seedRight = stateRight;
    tonePhase = bodyPhase;
    age = sampleAge;
    if (ended)
        active = false;
}
} // namespace pelmora
