#pragma once

#include "ExpDecay.h"
#include "SoundPresets.h"
#include "Svf.h"

namespace pelmora
{
// One note of a stab chord: an attack-decay-sustain-release envelope over one of
// four oscillator models (organ, phase-modulation piano, filtered detuned saws,
// vocal formants), placed in the stereo field by its note number.
struct StabVoice
{
    static constexpr int maxSaws = 4;

    bool active = false;
    double sampleRate = 48000.0;
    int age = 0;
    int lengthSamples = 0; // the release starts when age reaches it
    int releaseAt = -1;    // age at which the release started; -1 = not released
    float velocity = 1.0f;
    float frequency = 220.0f;
    float releaseLevel = 0.0f; // envelope level when the release started
    float lastLevel = 0.0f;    // envelope level of the previous sample
    double phases[4] {};       // oscillator phases in [0, 1)
    StabSound sound {};
    Svf filterLeft;
    Svf filterRight;
    Svf formants[3];
    int note = 60;
    float pan = 0.5f; // 0 left, 1 right

    void start (float newVelocity, int noteNumber, double lengthBeats, int soundIndex, double samplesPerBeat) noexcept;
    void release() noexcept; // from the next sample on

    // Adds the voice into the two channels; clears active when the voice ends.
    void render (float* left, float* right, int numSamples) noexcept;

    // Sets the saw model's filters for t seconds into the note; other models have none.
    void updateFilter (double t) noexcept;

    // The filtered detuned saws: the model the engine renders several voices of at once.
    bool hasSawModel() const noexcept;

    // The stereo position of a note: 0.34, 0.42, 0.5, 0.58 or 0.66 by note mod 5.
    static float panOf (int noteNumber) noexcept;

private:
    // The saws are rendered side by side with other voices (SawLanes.h), which
    // read the per-note constants below and call back for the serial parts.
    template <typename Arch>
    friend struct SawLanes;

    struct Frame
    {
        float left;
        float right;
    };

    template <typename Oscillator>
    void renderWith (float* left, float* right, int numSamples, Oscillator&& oscillator) noexcept;
    float envelopeAt (int sampleAge) noexcept;
    void findEnvelopeLandmarks() noexcept;
    // The last power of two the filter sweep took, for voices updated one after
    // another at the same point of the same envelope.
    struct SweepMemo
    {
        double exponent = 0.0;
        double power = 1.0;
    };

    void setFilters (double t, double decayed, SweepMemo& memo) noexcept;
    Frame organ() noexcept;
    Frame piano() noexcept;
    void renderSawsAlone (float* left, float* right, int numSamples) noexcept;
    bool nextEnvelope (float& envelope) noexcept;

    // The saw model's filter update, due at every 16th sample of the note.
    void sweepFilterAt (int sampleAge, SweepMemo& memo) noexcept;
    static constexpr int filterUpdateInterval = 16;

    // Advances the envelope by up to numSamples, writing each sample's output
    // level to both levels[k * stride] and levels[k * stride + copyOffset];
    // returns the samples the voice sounds, fewer when it ends (it is then inactive).
    int renderLevels (float* levels, int stride, int copyOffset, int numSamples) noexcept;
    float outputGain (float position) const noexcept;
    Frame vocal() noexcept;
    void prepareOscillators() noexcept;

    // Per-note constants of the oscillators, worked out once at the start:
    // phase increments (saws, or the piano's carrier, detuned and hammer
    // oscillators, or the vocal pair) and the saws' stereo weights.
    double increments[maxSaws] {};
    float sawLeftWeights[maxSaws] {};
    float sawRightWeights[maxSaws] {};
    int sawCount = 1;
    float sawScale = 1.0f;    // 1 / sqrt(number of saws)
    float driveFactor = 1.0f; // drive * 3 + 1
    float driveScale = 1.0f;  // 1.6 / the drive factor

    // Where the envelope's segments end, in samples: the attack (from the
    // start), the release (from its start) and a note without sustain.
    int attackEndAge = 0;
    int releaseEndSamples = 0;
    int selfEndAge = 0;

    // The note's exponentials: envelope decay and release, organ key click,
    // piano modulation index and hammer.
    ExpDecay envelopeDecay, releaseDecay, clickDecay, indexDecay, hammerDecay;
    ExpDecay filterDecay; // the filter envelope, advanced once per filter update
    double keyTracking = 1.0;
};
} // namespace pelmora
