#include "StabVoice.h"

#include <algorithm>
#include <cmath>

namespace pelmora
{
namespace
{
constexpr double twoPi = 6.283185307179586476;
constexpr double middleC = 261.6;
constexpr int filterUpdateInterval = 16;
constexpr float rightCutoffRatio = 1.02f;
constexpr double organClickTime = 0.006;
constexpr double pianoIndexTime = 0.35;
constexpr double pianoHammerTime = 0.05;
constexpr double pianoHammerRatio = 14.0;

enum Model
{
    organModel = 0,
    pianoModel = 1,
    sawModel = 2,
    vocalModel = 3
};

// Polynomial band-limited step correction of a rising saw at phase p.
double blep (double p, double increment) noexcept
{
    if (p < increment)
    {
        const double x = p / increment;
        return 2.0 * x - x * x - 1.0;
    }
    if (p > 1.0 - increment)
    {
        const double x = (p - 1.0) / increment;
        return x * x + 2.0 * x + 1.0;
    }
    return 0.0;
}

// Advances a phase in [0, 1) and wraps it.
double advance (double& phase, double increment) noexcept
{
    phase += increment;
    if (phase >= 1.0)
        phase -= 1.0;
    return phase;
}

// One band-limited saw sample at the current phase, which then advances.
double sawStep (double& phase, double increment) noexcept
{
    const double p = phase;
    const double value = (2.0 * p - 1.0) - blep (p, increment);
    advance (phase, increment);
    return value;
}

double semitoneRatio (double cents) noexcept
{
    return std::pow (2.0, cents / 1200.0);
}
} // namespace

float StabVoice::panOf (int noteNumber) noexcept
{
    return (float) ((noteNumber % 5) - 2) * 0.16f * 0.5f + 0.5f;
}

void StabVoice::start (float newVelocity, int noteNumber, double lengthBeats, int soundIndex, double samplesPerBeat) noexcept
{
    pan = panOf (noteNumber);
    lengthSamples = std::max (1, (int) std::round (samplesPerBeat * lengthBeats));

    sound = stabSound (soundIndex);
    velocity = newVelocity;
    active = true;
    age = 0;
    releaseAt = -1;
    note = noteNumber;
    frequency = 440.0f * std::pow (2.0f, (float) (noteNumber - 69) / 12.0f);

    releaseLevel = 0.0f;
    lastLevel = 0.0f;
    phases[0] = 0.0;
    phases[1] = 0.33;
    phases[2] = 0.67;
    phases[3] = 0.0;
    filterLeft.clearState();
    filterRight.clearState();
    for (auto& formant : formants)
        formant.clearState();

    if (sound.model == vocalModel)
    {
        formants[0].setup (sampleRate, 800.0, 6.0);
        formants[1].setup (sampleRate, 1150.0, 7.0);
        formants[2].setup (sampleRate, 2900.0, 8.0);
    }

    prepareOscillators();
    updateFilter (0.0);
}

void StabVoice::prepareOscillators() noexcept
{
    const double increment = frequency / sampleRate;

    if (sound.model == pianoModel)
    {
        increments[0] = increment;
        increments[1] = frequency * semitoneRatio (sound.detuneCents) / sampleRate;
        increments[2] = frequency * pianoHammerRatio / sampleRate;
        return;
    }

    if (sound.model == vocalModel)
    {
        increments[0] = increment;
        increments[1] = increment * semitoneRatio (sound.detuneCents);
        return;
    }

    increments[0] = increment;
    if (sound.model != sawModel)
        return;

    sawCount = std::clamp (sound.oscillators, 1, maxSaws);
    sawNormaliser = std::sqrt ((float) sawCount);
    const double half = (sawCount - 1) / 2.0;

    for (int j = 0; j < sawCount; ++j)
    {
        const double cents = sawCount == 1 ? 0.0 : (j - half) * sound.detuneCents / half;
        increments[j] = semitoneRatio (cents) * frequency / sampleRate;

        const float w = (sawCount == 1 ? 0.5f : (float) j / (float) (sawCount - 1)) * 0.6f;
        sawLeftWeights[j] = 1.0f - w;
        sawRightWeights[j] = w + 0.4f;
    }
}

void StabVoice::release() noexcept
{
    if (releaseAt < 0)
        releaseAt = age;
}

void StabVoice::updateFilter (double t) noexcept
{
    if (sound.model != sawModel)
        return;

    double envelope = std::exp (-t / sound.filterDecay);
    if (sound.filterAttack > 0.0f)
        envelope *= std::min (t / sound.filterAttack, 1.0);

    const double cutoff = std::sqrt (frequency / middleC) * sound.cutoffHz * std::pow (2.0, sound.filterEnvOctaves * envelope);
    filterLeft.setup (sampleRate, cutoff, sound.resonance);
    filterRight.setup (sampleRate, cutoff * rightCutoffRatio, sound.resonance);
}

float StabVoice::envelopeAt (double t) const noexcept
{
    if (sound.attack > t)
        return (float) (t / sound.attack);
    return (float) (sound.sustain + (1.0f - sound.sustain) * std::exp (-(t - sound.attack) / (sound.decay * 0.35)));
}

StabVoice::Frame StabVoice::organ (double t) noexcept
{
    const double p = advance (phases[0], increments[0]);
    double sum = 0.0;
    for (int h = 0; h < numOrganPartials; ++h)
        sum += std::sin (twoPi * p * organHarmonics[h]) * organAmplitudes[h];
    const double keyClick = std::sin (twoPi * p * 12.0) * 0.6 * std::exp (-t / organClickTime);
    const auto s = (float) ((sum + keyClick) * 0.33);
    return { s, s };
}

StabVoice::Frame StabVoice::piano (double t) noexcept
{
    advance (phases[0], increments[0]);
    advance (phases[1], increments[1]);
    advance (phases[3], increments[2]);

    const double theta0 = twoPi * phases[0];
    const double theta1 = twoPi * phases[1];
    const double index = std::exp (-t / pianoIndexTime) * 3.0 + 0.5;
    const double hammer = std::sin (twoPi * phases[3]) * 0.25 * std::exp (-t / pianoHammerTime);
    const double a = std::sin (std::sin (theta0) * index + theta0 + hammer);
    const double c = std::sin (std::sin (theta1) * index + theta1);
    return { (float) (0.6 * a + 0.4 * c), (float) (0.6 * c + 0.4 * a) };
}

StabVoice::Frame StabVoice::saws() noexcept
{
    float sumLeft = 0.0f;
    float sumRight = 0.0f;
    for (int j = 0; j < sawCount; ++j)
    {
        const auto saw = (float) sawStep (phases[j], increments[j]);
        sumLeft += sawLeftWeights[j] * saw;
        sumRight += sawRightWeights[j] * saw;
    }

    float outLeft = filterLeft.process (sumLeft / sawNormaliser).low;
    float outRight = filterRight.process (sumRight / sawNormaliser).low;

    if (sound.drive > 0.0f)
    {
        const float v = sound.drive * 3.0f + 1.0f;
        outLeft = std::tanh (outLeft * v) / v * 1.6f;
        outRight = std::tanh (outRight * v) / v * 1.6f;
    }
    return { outLeft, outRight };
}

StabVoice::Frame StabVoice::vocal() noexcept
{
    const double saw0 = sawStep (phases[0], increments[0]);
    const double saw1 = sawStep (phases[1], increments[1]);
    const auto source = (float) (saw1 * 0.3 + saw0 * 0.7);
    const float b1 = formants[0].process (source).band;
    const float b2 = formants[1].process (source).band;
    const float b3 = formants[2].process (source).band;
    const float s = (b2 * 0.7f + b1 + b3 * 0.35f) * 1.2f;
    return { s, s };
}

void StabVoice::render (float* left, float* right, int numSamples) noexcept
{
    if (! active)
        return;

    const float gainLeft = std::sqrt (1.0f - pan) * 1.4142f;
    const float gainRight = std::sqrt (pan) * 1.4142f;
    const double releaseEnd = (double) sound.release * 3.0;
    const double releaseTime = (double) sound.release * 0.3;
    const double selfEnd = (double) sound.attack + (double) sound.decay * 3.0;

    for (int i = 0; i < numSamples; ++i)
    {
        const double t = age / sampleRate;

        if (sound.model == sawModel && age % filterUpdateInterval == 0)
            updateFilter (t);

        if (releaseAt < 0 && age >= lengthSamples)
            releaseAt = age;

        float envelope = 0.0f;
        if (releaseAt >= 0)
        {
            if (age == releaseAt)
                releaseLevel = lastLevel;
            const double releaseElapsed = (age - releaseAt) / sampleRate;
            if (releaseElapsed > releaseEnd)
            {
                active = false;
                return;
            }
            envelope = (float) (std::exp (-releaseElapsed / releaseTime) * releaseLevel);
        }
        else if (sound.sustain <= 0.0f && t > selfEnd)
        {
            active = false;
            return;
        }
        else
        {
            envelope = envelopeAt (t);
        }

        lastLevel = envelope;

        Frame s { 0.0f, 0.0f };
        switch (sound.model)
        {
            case organModel: s = organ (t); break;
            case pianoModel: s = piano (t); break;
            case sawModel: s = saws(); break;
            case vocalModel: s = vocal(); break;
            default: break;
        }

        const float level = envelope * velocity * sound.gain * 0.22f;
        left[i] += level * s.left * gainLeft;
        right[i] += level * s.right * gainRight;

        ++age;
    }
}
} // namespace pelmora
