#pragma once

namespace pelmora
{
// The synthesis parameters of each selectable sound, one row per sound, in the
// order of the sound choice lists. A voice copies its row when a note starts.
// Times are in seconds, frequencies in hertz.

struct KickSound
{
    float pitchStartHz;
    float pitchEndHz;
    float pitchTime; // time constant of the pitch sweep
    float decay;     // amplitude time constant
    float click;     // level of the attack click
    float drive;     // saturation amount
    float noise;     // level of the filtered noise thump
    float crush;     // > 0 switches on the sample-and-hold crusher
};

struct ClapSound
{
    int bursts;         // noise bursts, the last one being the decaying tail
    float burstSpacing; // time between burst starts
    float decay;        // time constant of the tail
    float bandHz;
    float bandQ;
    float width;  // share of independent noise in the right channel
    float tone;   // level of the sine body
    float toneHz; // frequency of the sine body
};

struct HatSound
{
    float metal; // share of the square-wave tone against noise
    float highPassHz;
    float lowPassHz;
    float closedDecay;
    float openDecay;
    float attack;
    float crush;     // > 0 switches on the sample-and-hold crusher
    float panSpread; // closed hats sit this far right, open hats left
};

struct StabSound
{
    int model;       // 0 organ, 1 phase-modulation piano, 2 filtered saws, 3 vocal formants
    int oscillators; // saws of model 2
    float detuneCents;
    float cutoffHz;
    float filterEnvOctaves;
    float filterDecay;
    float filterAttack;
    float resonance;
    float attack;
    float decay;
    float sustain;
    float release;
    float drive;
    float gain;
};

constexpr int numKickSounds = 8;
constexpr int numClapSounds = 4;
constexpr int numHatSounds = 4;
constexpr int numStabSounds = 8;

// Row lookups; an index outside the table reads its first or last row.
const KickSound& kickSound (int index) noexcept;
const ClapSound& clapSound (int index) noexcept;
const HatSound& hatSound (int index) noexcept;
const StabSound& stabSound (int index) noexcept;

// The drawbars of the organ model: harmonic numbers and their amplitudes.
constexpr int numOrganPartials = 6;
constexpr int organHarmonics[numOrganPartials] { 1, 2, 3, 4, 6, 8 };
constexpr float organAmplitudes[numOrganPartials] { 1.0f, 0.8f, 0.55f, 0.4f, 0.25f, 0.18f };
} // namespace pelmora
