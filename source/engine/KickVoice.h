#pragma once

#include <cstdint>

namespace pelmora
{
// The kick drum: a swept sine with click, thump and saturation. Mono, centred.
struct KickVoice
{
    bool active = false;
    double sampleRate = 48000.0;
    int age = 0;
    int fadeLeft = -1; // samples left of a fade-out; -1 = not fading

    void start (float velocity, int soundIndex, std::uint32_t seed) noexcept;
    void startFade() noexcept; // 4 ms
    void render (float* left, float* right, int numSamples) noexcept;
};
} // namespace pelmora
