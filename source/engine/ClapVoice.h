#pragma once

#include <cstdint>

namespace pelmora
{
// The clap: band-passed noise bursts and a decaying tail, decorrelated in stereo.
struct ClapVoice
{
    bool active = false;
    double sampleRate = 48000.0;
    int age = 0;

    void start (float velocity, int soundIndex, int noteIndex, std::uint32_t seed) noexcept;
    void render (float* left, float* right, int numSamples) noexcept;
};
} // namespace pelmora
