#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace pelmora
{
// juce::Reverb's stereo reverb with the same settings, state and output to the
// bit, worked filter by filter over a block instead of sample by sample: the
// sixteen comb filters run side by side in vector lanes, the all-passes over
// runs of samples, and no index wraps with a division. Same interface as the
// parts of juce::Reverb the engine uses; prepare with setSampleRate.
class BlockReverb
{
public:
    using Parameters = juce::Reverb::Parameters;

    BlockReverb();

    void setParameters (const Parameters& newParameters) noexcept;
    void setSampleRate (double sampleRate);
    void reset() noexcept;
    void processStereo (float* left, float* right, int numSamples) noexcept;

    const Parameters& getParameters() const noexcept { return parameters; }

    // The most samples worked in one pass; longer blocks are taken in parts.
    static constexpr int maxChunk = 256;

private:
    static constexpr int numCombs = 16; // eight per channel, the left ones first
    static constexpr int numAllPasses = 4;

    struct DelayLine
    {
        std::vector<float> buffer;
        int index = 0;

        void setSize (int size);
        int size() const noexcept { return (int) buffer.size(); }

        // The next numSamples (at most the length) from the current position:
        // in place where they do not wrap, else copied to spare.
        float* next (int numSamples, float* spare) noexcept;
        // Stores what next returned (changed in place or in spare) and moves on.
        void advance (const float* samples, int numSamples) noexcept;
    };

    bool settingsSteady() const noexcept;
    void fillRamps (int numSamples) noexcept;
    void sumCombs (int numSamples) noexcept;
    template <bool steady>
    void runCombs (int numSamples) noexcept;
    void runAllPasses (DelayLine* filters, float* samples, int numSamples) noexcept;
    void processChunk (float* left, float* right, int numSamples) noexcept;

    Parameters parameters;
    float gain = 0.015f;
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;

    std::array<DelayLine, numCombs> combs;
    alignas (16) std::array<float, numCombs> combLast {};
    std::array<std::array<DelayLine, numAllPasses>, 2> allPasses;
    int shortestComb = maxChunk;

    // Working space for one chunk: per-sample settings, the reverb's input, the
    // wet sums and the combs' samples where they wrap (one row per comb).
    alignas (16) float input[maxChunk] {};
    alignas (16) float dampRamp[maxChunk] {};
    alignas (16) float keepRamp[maxChunk] {}; // 1 - damping
    alignas (16) float feedbackRamp[maxChunk] {};
    alignas (16) float dryRamp[maxChunk] {};
    alignas (16) float wet1Ramp[maxChunk] {};
    alignas (16) float wet2Ramp[maxChunk] {};
    alignas (16) float wetLeft[maxChunk] {};
    alignas (16) float wetRight[maxChunk] {};
    alignas (16) float combSpare[numCombs][maxChunk] {};
    float* combRows[numCombs] {};
};
} // namespace pelmora
