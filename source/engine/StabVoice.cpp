/*
 * Generates one stab note. start copies the preset row and works out the per-note oscillator
 * increments, exponentials, filter and the ages at which envelope segments end. render adds panned
 * frames, scaled by the envelope, to both channels until the envelope ends. The organ, piano and
 * vocal models go through renderWith, which steps nextEnvelope and the model's frame function once
 * per sample. The saw model goes through renderSawLanes, with renderLevels and sweepFilterAt as
 * its per-voice parts. age counts samples since start and feeds every exponential, so each path
 * advances it once per sample it renders.
 */
#include "StabVoice.h"

#include "FastTanh.h"
#include "SampleLandmark.h"
#include "SawLanes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(_MSC_VER)
 #define PELMORA_INLINE __forceinline
#else
 #define PELMORA_INLINE inline __attribute__ ((always_inline))
#endif

namespace pelmora
{
namespace
{
constexpr double twoPi = 6.283185307179586476;
constexpr double middleC = 261.6;
// The right filter's cutoff sits 2% above the left's, so the two channels differ.
constexpr float rightCutoffRatio = 1.02f;
constexpr double organClickTime = 0.006;
constexpr double pianoIndexTime = 0.35;
constexpr double pianoHammerTime = 0.05;
// The hammer oscillator runs at 14 times the note frequency.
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
    // Within one increment after the wrap, x runs from 0 to 1 and the correction rises from -1 to
    // 0; for example, p = increment / 2 gives 1 - 0.25 - 1 = -0.25. Within one increment before
    // the wrap it rises from 0 to 1.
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
    // Only one period is subtracted, so the phase stays in [0, 1) only while the increment is
    // below 1, that is, while the frequency is below sampleRate.
    if (phase >= 1.0)
        phase -= 1.0;
    return phase;
}

// One band-limited saw sample at the current phase, which then advances.
double sawStep (double& phase, double increment) noexcept
{
    const double p = phase;
    // The plain saw 2p - 1 runs from -1 to 1, and the correction smooths its jump. At p = 0 the
    // result is -1 - (-1) = 0, the middle of the jump.
    const double value = (2.0 * p - 1.0) - blep (p, increment);
    advance (phase, increment);
    return value;
}

double semitoneRatio (double cents) noexcept
{
    // Converts cents to a frequency ratio: 1200 cents double it, and 9 cents give about 1.0052.
    return std::pow (2.0, cents / 1200.0);
}
} // namespace

float StabVoice::panOf (int noteNumber) noexcept
{
    // Note 60 gives (0 - 2) * 0.08 + 0.5 = 0.34. A negative note number leaves a negative
    // remainder in C++, which gives a pan below 0.34.
    return (float) ((noteNumber % 5) - 2) * 0.16f * 0.5f + 0.5f;
}

void StabVoice::start (float newVelocity, int noteNumber, double lengthBeats, int soundIndex, double samplesPerBeat) noexcept
{
    pan = panOf (noteNumber);
    // The length is at least one sample, so a zero length still starts the note and releases it at
    // once. For example, 0.25 beats at 24000 samples per beat gives 6000 samples.
    lengthSamples = std::max (1, (int) std::round (samplesPerBeat * lengthBeats));

    sound = stabSound (soundIndex);
    velocity = newVelocity;
    active = true;
    age = 0;
    releaseAt = -1;
    note = noteNumber;
    // Equal temperament with note 69 at 440 Hz, so note 57 gives 220 Hz.
    frequency = 440.0f * std::pow (2.0f, (float) (noteNumber - 69) / 12.0f);

    releaseLevel = 0.0f;
    lastLevel = 0.0f;
    // The phases are staggered so the saws don't start together; phases[3] belongs to the piano's
    // hammer.
    phases[0] = 0.0;
    phases[1] = 0.33;
    phases[2] = 0.67;
    phases[3] = 0.0;
    // Clearing the state stops the previous note on this voice from ringing on.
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

    // This order matters. prepareOscillators needs frequency and sound, and updateFilter needs
    // keyTracking, so each is set before the call that uses it.
    prepareOscillators();
    // An octave up multiplies the cutoff by sqrt 2, that is, half an octave; note 72 (523 Hz)
    // gives about 1.414.
    keyTracking = std::sqrt (frequency / middleC);
    filterDecay.prepare (sampleRate, 0.0, sound.filterDecay, filterUpdateInterval);
    updateFilter (0.0);

    // The decay and release times are scaled by 0.35 and 0.3 here, while findEnvelopeLandmarks
    // ends the segments at three times the unscaled preset times.
    envelopeDecay.prepare (sampleRate, sound.attack, sound.decay * 0.35);
    releaseDecay.prepare (sampleRate, 0.0, sound.release * 0.3);
    clickDecay.prepare (sampleRate, 0.0, organClickTime);
    indexDecay.prepare (sampleRate, 0.0, pianoIndexTime);
    hammerDecay.prepare (sampleRate, 0.0, pianoHammerTime);
    findEnvelopeLandmarks();
}

void StabVoice::prepareOscillators() noexcept
{
    const double increment = frequency / sampleRate;

    if (sound.model == pianoModel)
    {
        increments[0] = increment;
        // increments[1] is the detuned second oscillator, and increments[2] is the hammer at 14
        // times the frequency.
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

    // The count is clamped to 1..maxSaws, so the increment and weight arrays are never overrun.
    sawCount = std::clamp (sound.oscillators, 1, maxSaws);
    // Three saws give 0.577.
    sawScale = 1.0f / std::sqrt ((float) sawCount);
    driveFactor = sound.drive * 3.0f + 1.0f;
    // For example, drive 0.45 gives a factor of 2.35 and a scale of 1.6 / 2.35, about 0.68.
    driveScale = 1.6f / (sound.drive * 3.0f + 1.0f);
    const double half = (sawCount - 1) / 2.0;

    for (int j = 0; j < sawCount; ++j)
    {
        // The saws are spread evenly across plus and minus detuneCents: with 3 saws and 18 cents,
        // half is 1, and j = 0, 1, 2 give -18, 0 and +18 cents.
        const double cents = sawCount == 1 ? 0.0 : (j - half) * sound.detuneCents / half;
        increments[j] = semitoneRatio (cents) * frequency / sampleRate;

        // w runs from 0 to 0.6, so the first saw weighs 1.0 left and 0.4 right, and the last
        // weighs 0.4 left and 1.0 right; a lone saw gets 0.7 on each side.
        const float w = (sawCount == 1 ? 0.5f : (float) j / (float) (sawCount - 1)) * 0.6f;
        sawLeftWeights[j] = 1.0f - w;
        sawRightWeights[j] = w + 0.4f;
    }
}

void StabVoice::release() noexcept
{
    // Only the first call counts, so a repeated release doesn't restart the release curve.
    if (releaseAt < 0)
        releaseAt = age;
}

void StabVoice::updateFilter (double t) noexcept
{
    if (sound.model == sawModel)
    {
        SweepMemo memo;
        // A fresh memo's defaults, exponent 0 and power 1, already agree, so the first comparison
        // in setFilters is sound.
        setFilters (t, std::exp (-t / sound.filterDecay), memo);
    }
}

bool StabVoice::hasSawModel() const noexcept
{
    return sound.model == sawModel;
}

void StabVoice::sweepFilterAt (int sampleAge, SweepMemo& memo) noexcept
{
    const double t = sampleAge / sampleRate;
    setFilters (t, filterDecay.at (sampleAge), memo);
}

void StabVoice::setFilters (double t, double decayed, SweepMemo& memo) noexcept
{
    double envelope = decayed;
    if (sound.filterAttack > 0.0f)
        envelope *= std::min (t / sound.filterAttack, 1.0);

    // The cutoff follows the note at half the keyboard's rate around middle C.
    const double exponent = sound.filterEnvOctaves * envelope;
    // exp2 is recomputed only when the exponent changes, so voices that share a memo and sit at
    // the same point of the same envelope reuse one power.
    if (exponent != memo.exponent)
        memo = { exponent, std::exp2 (exponent) };
    // For example, with cutoff 550 Hz, 3.3 octaves and no filter attack at note 60 (keyTracking
    // about 1), t = 0 gives 550 * 2^3.3, about 5400 Hz.
    const double cutoff = keyTracking * sound.cutoffHz * memo.power;
    const float damping = Svf::dampingOf (sound.resonance);
    filterLeft.setupWithDamping (sampleRate, cutoff, damping);
    filterRight.setupWithDamping (sampleRate, cutoff * rightCutoffRatio, damping);
}

float StabVoice::envelopeAt (int sampleAge) noexcept
{
    // A linear rise from 0; with an attack of 0.002 s at 48 kHz, age 48 gives 0.5.
    if (sampleAge < attackEndAge)
        return (float) ((sampleAge / sampleRate) / sound.attack);
    // The level moves from 1 to sustain as envelopeDecay.at goes from 1 to 0; with sustain 0.75 it
    // is 0.75 + 0.25 * decayed.
    return (float) (sound.sustain + (1.0f - sound.sustain) * envelopeDecay.at (sampleAge));
}

void StabVoice::findEnvelopeLandmarks() noexcept
{
    // The envelope's segments as sample counts, each the first one at which the
    // comparison in seconds (t = age / sampleRate) turns true.
    const double attack = sound.attack;
    const double releaseEnd = (double) sound.release * 3.0;
    const double selfEnd = attack + (double) sound.decay * 3.0;

    attackEndAge = firstSampleWhere (attack * sampleRate, [&] (int k) { return ! (attack > k / sampleRate); });
    // For example, a release of 0.1 s gives releaseEnd = 0.3 s, about 14400 samples at 48 kHz.
    releaseEndSamples = firstSampleWhere (releaseEnd * sampleRate, [&] (int k) { return k / sampleRate > releaseEnd; });
    // Only a note without sustain ends on its own, three decay times after its attack; otherwise
    // it holds until its release.
    selfEndAge = sound.sustain <= 0.0f ? firstSampleWhere (selfEnd * sampleRate, [&] (int k) { return k / sampleRate > selfEnd; })
                                       : std::numeric_limits<int>::max();
}

PELMORA_INLINE StabVoice::Frame StabVoice::organ() noexcept
{
    // The phase advances before use, so the first sample is at one increment rather than at 0.
    const double p = advance (phases[0], increments[0]);

    // sin(h x) for h = 1 .. 12 from sin x and cos x by the Chebyshev recurrence
    // sin((h + 1) x) = 2 cos x sin(h x) - sin((h - 1) x); exact to about 1e-15.
    const double x = twoPi * p;
    const double cosX = std::cos (x);
    double harmonics[13];
    harmonics[0] = 0.0;
    harmonics[1] = std::sin (x);
    for (int h = 2; h <= 12; ++h)
        harmonics[h] = 2.0 * cosX * harmonics[h - 1] - harmonics[h - 2];

    double sum = 0.0;
    for (int h = 0; h < numOrganPartials; ++h)
        sum += harmonics[organHarmonics[h]] * organAmplitudes[h];
    // Harmonic 12 serves as the key click and fades through clickDecay, which is prepared with
    // 0.006 s.
    const double keyClick = harmonics[12] * 0.6 * clickDecay.at (age);
    // The drawbar amplitudes sum to 3.18, so 0.33 keeps the summed partials near 1.05 at most.
    const auto s = (float) ((sum + keyClick) * 0.33);
    return { s, s };
}

PELMORA_INLINE StabVoice::Frame StabVoice::piano() noexcept
{
    advance (phases[0], increments[0]);
    advance (phases[1], increments[1]);
    advance (phases[3], increments[2]);

    const double theta0 = twoPi * phases[0];
    const double theta1 = twoPi * phases[1];
    // The index is 0.5 plus three times indexDecay: 3.5 where the decay is 1, and 0.5 once it has
    // died away.
    const double index = indexDecay.at (age) * 3.0 + 0.5;
    const double hammer = std::sin (twoPi * phases[3]) * 0.25 * hammerDecay.at (age);
    // Each oscillator modulates its own phase, and only the carrier a is bent by the hammer.
    const double a = std::sin (std::sin (theta0) * index + theta0 + hammer);
    const double c = std::sin (std::sin (theta1) * index + theta1);
    // The two are crossed 0.6 / 0.4 into the channels, so the detuned oscillator leans right.
    return { (float) (0.6 * a + 0.4 * c), (float) (0.6 * c + 0.4 * a) };
}

PELMORA_INLINE StabVoice::Frame StabVoice::vocal() noexcept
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

    switch (sound.model)
    {
        case organModel: renderWith (left, right, numSamples, [this] { return organ(); }); break;
        case pianoModel: renderWith (left, right, numSamples, [this] { return piano(); }); break;
        case sawModel: renderSawsAlone (left, right, numSamples); break;
        case vocalModel: renderWith (left, right, numSamples, [this] { return vocal(); }); break;
        // An unknown model still runs the envelope, so the voice adds silence, ends and is
        // cleared.
        default: renderWith (left, right, numSamples, [] { return Frame { 0.0f, 0.0f }; }); break;
    }
}

PELMORA_INLINE bool StabVoice::nextEnvelope (float& envelope) noexcept
{
    // Reaching the note length starts the release just as release() does.
    if (releaseAt < 0 && age >= lengthSamples)
        releaseAt = age;

    if (releaseAt >= 0)
    {
        // On the release's first sample, this keeps the previous sample's level, so the release
        // starts where the envelope was, even in mid-attack.
        if (age == releaseAt)
            releaseLevel = lastLevel;
        if (age - releaseAt >= releaseEndSamples)
            return false;
        envelope = (float) (releaseDecay.at (age - releaseAt) * releaseLevel);
    }
    else if (age >= selfEndAge)
    {
        return false;
    }
    else
    {
        envelope = envelopeAt (age);
    }

    lastLevel = envelope;
    return true;
}

template <typename Oscillator>
void StabVoice::renderWith (float* left, float* right, int numSamples, Oscillator&& oscillator) noexcept
{
    // Equal-power panning, scaled so the centre gives 1 on each side; pan 0.34 gives about 1.15
    // left and 0.82 right.
    const float gainLeft = std::sqrt (1.0f - pan) * 1.4142f;
    const float gainRight = std::sqrt (pan) * 1.4142f;

    for (int i = 0; i < numSamples; ++i)
    {
        float envelope = 0.0f;
        if (! nextEnvelope (envelope))
        {
            // The remaining samples get nothing added, and age stays at the sample where the
            // envelope ended.
            active = false;
            return;
        }

        const Frame s = oscillator();
        // The same 0.22 scale as in renderLevels, so both paths give equal levels.
        const float level = envelope * velocity * sound.gain * 0.22f;
        left[i] += level * s.left * gainLeft;
        right[i] += level * s.right * gainRight;

        ++age;
    }
}

float StabVoice::outputGain (float position) const noexcept
{
    // The same gain renderWith uses for the right channel; passing 1 - pan gives the left one.
    return std::sqrt (position) * 1.4142f;
}

// nextEnvelope over a run of samples, one segment of the envelope at a time:
// the same values from the same steps, with the settings held in locals.
int StabVoice::renderLevels (float* levels, int stride, int copyOffset, int numSamples) noexcept
{
    const float noteVelocity = velocity, soundGain = sound.gain;
    auto output = [levels, stride, copyOffset, noteVelocity, soundGain] (int i, float envelope) {
        levels[i * stride] = levels[i * stride + copyOffset] = envelope * noteVelocity * soundGain * 0.22f;
    };
    // Starting from lastLevel lets a release that begins on this run's first sample keep the
    // previous run's last level, as nextEnvelope does.
    float envelope = lastLevel;
    int k = 0;

    while (k < numSamples)
    {
        if (releaseAt < 0 && age >= lengthSamples)
            releaseAt = age;

        int end = 0;
        if (releaseAt >= 0)
        {
            if (age == releaseAt)
                releaseLevel = envelope;
            const int released = age - releaseAt;
            if (released >= releaseEndSamples)
                break;
            // For example, at k = 0 with numSamples 64, released 40 and releaseEndSamples 100, end
            // = min(64, 60) = 60.
            end = std::min (numSamples, k + (releaseEndSamples - released));
            const float from = releaseLevel;
            releaseDecay.run (released, end - k, [&, k] (int i, double decayed) {
                envelope = (float) (decayed * from);
                output (k + i, envelope);
            });
        }
        else if (age >= selfEndAge)
        {
            break;
        }
        else if (age < attackEndAge)
        {
            // The attack segment also stops at the note length or the self end, so a release or
            // end inside the attack is caught on the next pass.
            const int attackEnd = std::min ({ attackEndAge, lengthSamples, selfEndAge });
            end = std::min (numSamples, k + (attackEnd - age));
            const double rate = sampleRate, attack = sound.attack;
            for (int i = k; i < end; ++i)
            {
                // age moves only after the segment, so age + i - k is the age of sample i.
                envelope = (float) (((age + i - k) / rate) / attack);
                output (i, envelope);
            }
        }
        else
        {
            const int decayEnd = std::min (lengthSamples, selfEndAge);
            end = std::min (numSamples, k + (decayEnd - age));
            const float sustain = sound.sustain;
            envelopeDecay.run (age, end - k, [&, k] (int i, double decayed) {
                envelope = (float) (sustain + (1.0f - sustain) * decayed);
                output (k + i, envelope);
            });
        }

        // age advances by the whole segment at once, after its samples were written.
        age += end - k;
        k = end;
    }

    lastLevel = envelope;
    // An envelope that ends exactly at the run's end leaves the voice active; the next call then
    // renders 0 samples and clears it.
    if (k < numSamples)
        active = false;
    return k;
}

// A voice of the saw model on its own: one lane of the baseline path.
void StabVoice::renderSawsAlone (float* left, float* right, int numSamples) noexcept
{
    constexpr int width = 2 * SawLaneGroup::maxLanes;
    alignas (32) float output[SawLaneGroup::maxRun * width];
    alignas (64) float levels[SawLaneGroup::maxRun * width] {};
    const int lanes = laneCount (VectorPath::baseline);

    SawLaneGroup group;
    group.voices[0] = this;
    group.count = 1;
    group.output = output;
    group.levels = levels;

    // The loop also stops once the voice is no longer active after a run.
    for (int done = 0; done < numSamples && active;)
    {
        const int n = std::min (SawLaneGroup::maxRun, numSamples - done);
        renderSawLanes (VectorPath::baseline, group, n);
        // rendered[0] is fewer than n when the voice ended inside the run.
        for (int k = 0; k < group.rendered[0]; ++k)
        {
            left[done + k] += output[k * 2 * lanes];
            right[done + k] += output[k * 2 * lanes + lanes];
        }
        done += n;
    }
}
} // namespace pelmora
