#pragma once

namespace pelmora
{
// One note of a stab chord.
struct StabVoice
{
    bool active = false;
    double sampleRate = 48000.0;
    int age = 0;
    int lengthSamples = 0;
    int releaseAt = -1; // age at which the release started; -1 = not released

    void start (float velocity, int note, double lengthBeats, int soundIndex, double samplesPerBeat) noexcept;
    void release() noexcept; // from the next sample on
    void render (float* left, float* right, int numSamples) noexcept;
};
} // namespace pelmora
