#pragma once

#include <cstdint>

namespace pelmora
{
// A closed or open hi-hat: six square waves and noise through a band, panned.
struct HatVoice
{
    bool active = false;
    bool open = false;
    double sampleRate = 48000.0;
    int age = 0;
    int fadeLeft = -1; // samples left of a choke fade; -1 = not fading

    void start (float velocity, int noteNumber, int soundIndex, std::uint32_t seed) noexcept;
    void startFade() noexcept; // 3 ms
    void render (float* left, float* right, int numSamples) noexcept;
};
} // namespace pelmora
