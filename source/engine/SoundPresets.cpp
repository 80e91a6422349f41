#include "SoundPresets.h"

#include <algorithm>

namespace pelmora
{
namespace
{
// clang-format off
constexpr KickSound kickSounds[numKickSounds] {
    // start  end   pitchTime decay click drive noise crush
    { 230.0f, 50.0f, 0.034f, 0.3f,  0.25f, 0.3f,  0.0f,  0.0f }, // Classic House
    { 165.0f, 45.0f, 0.045f, 0.4f,  0.06f, 0.1f,  0.0f,  0.0f }, // Deep Round
    { 320.0f, 55.0f, 0.022f, 0.22f, 0.45f, 0.65f, 0.0f,  0.0f }, // Punchy
    { 185.0f, 42.0f, 0.05f,  0.8f,  0.1f,  0.25f, 0.0f,  0.0f }, // Long Sub
    { 270.0f, 60.0f, 0.018f, 0.15f, 0.35f, 0.4f,  0.0f,  0.0f }, // Tight Club
    { 210.0f, 64.0f, 0.03f,  0.2f,  0.15f, 0.2f,  0.35f, 0.0f }, // Disco Thump
    { 245.0f, 48.0f, 0.06f,  0.5f,  0.15f, 0.55f, 0.0f,  0.0f }, // Analog Boom
    { 190.0f, 58.0f, 0.025f, 0.26f, 0.3f,  0.7f,  0.1f,  1.0f }, // Lo-Fi Box
};

constexpr ClapSound clapSounds[numClapSounds] {
    // bursts spacing  decay  bandHz   bandQ width tone  toneHz
    { 3, 0.0095f, 0.13f,  1250.0f, 1.3f, 0.35f, 0.0f, 0.0f    }, // Classic Clap
    { 4, 0.012f,  0.26f,  1050.0f, 0.9f, 0.85f, 0.0f, 0.0f    }, // Big Room
    { 1, 0.0f,    0.07f,  2600.0f, 1.6f, 0.2f,  0.2f, 2200.0f }, // Snap
    { 1, 0.0f,    0.035f, 3200.0f, 1.0f, 0.1f,  0.9f, 1650.0f }, // Rim
};

constexpr HatSound hatSounds[numHatSounds] {
    // metal highPass  lowPass   closed  open   attack    crush panSpread
    { 0.3f,  8000.0f, 16000.0f, 0.04f,  0.26f, 0.0005f, 0.0f, 0.15f }, // Crisp
    { 0.9f,  6500.0f, 14000.0f, 0.05f,  0.34f, 0.0005f, 0.0f, 0.1f  }, // Metallic
    { 0.0f,  4200.0f, 9000.0f,  0.055f, 0.16f, 0.006f,  0.0f, 0.25f }, // Shaker
    { 0.45f, 5000.0f, 9000.0f,  0.05f,  0.24f, 0.0008f, 1.0f, 0.12f }, // Dusty
};

constexpr StabSound stabSounds[numStabSounds] {
    // model osc detune cutoff  envOct fDecay fAttack reso  attack  decay sustain release drive gain
    { 0, 1, 0.0f,  9000.0f, 0.0f, 0.3f,  0.0f,   0.7f, 0.002f, 0.3f,  0.75f, 0.06f, 0.1f,  0.85f }, // Organ
    { 1, 1, 4.0f,  7000.0f, 0.6f, 0.4f,  0.0f,   0.7f, 0.001f, 1.3f,  0.0f,  0.25f, 0.0f,  1.0f  }, // Piano
    { 2, 2, 9.0f,  550.0f,  3.3f, 0.24f, 0.0f,   0.9f, 0.003f, 0.4f,  0.5f,  0.14f, 0.1f,  1.0f  }, // Deep Chord
    { 2, 3, 18.0f, 900.0f,  4.0f, 0.14f, 0.0f,   3.0f, 0.001f, 0.25f, 0.3f,  0.1f,  0.45f, 0.8f  }, // Rave
    { 2, 1, 0.0f,  380.0f,  5.2f, 0.08f, 0.0f,   1.5f, 0.001f, 0.28f, 0.0f,  0.1f,  0.15f, 1.15f }, // Pluck
    { 2, 2, 6.0f,  520.0f,  2.6f, 0.3f,  0.045f, 1.0f, 0.02f,  0.5f,  0.7f,  0.12f, 0.2f,  0.85f }, // Brass
    { 2, 3, 12.0f, 1300.0f, 1.0f, 0.6f,  0.0f,   0.8f, 0.03f,  1.0f,  0.8f,  0.4f,  0.0f,  0.7f  }, // Warm Pad
    { 3, 1, 5.0f,  9000.0f, 0.0f, 0.3f,  0.0f,   0.7f, 0.006f, 0.5f,  0.6f,  0.15f, 0.1f,  1.1f  }, // Vocal
};
// clang-format on

template <typename Row, int size>
const Row& clampedRow (const Row (&table)[size], int index) noexcept
{
    return table[std::clamp (index, 0, size - 1)];
}
} // namespace

const KickSound& kickSound (int index) noexcept { return clampedRow (kickSounds, index); }
const ClapSound& clapSound (int index) noexcept { return clampedRow (clapSounds, index); }
const HatSound& hatSound (int index) noexcept { return clampedRow (hatSounds, index); }
const StabSound& stabSound (int index) noexcept { return clampedRow (stabSounds, index); }
} // namespace pelmora
