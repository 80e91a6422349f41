#include "BlockReverb.h"

#include "VectorLanes.h"

#include <algorithm>
#include <cstring>

namespace pelmora
{
namespace
{
// juce::Reverb's tunings at 44.1 kHz and its fixed factors.
constexpr short combTunings[] { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr short allPassTunings[] { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;
constexpr double smoothTime = 0.01;

// JUCE_UNDENORMALISE, written out: adding and taking away 0.1 flushes what is
// too small to survive next to it.
inline float undenormalised (float x) noexcept
{
    x += 0.1f;
    x -= 0.1f;
    return x;
}

inline FloatLanes undenormalised (FloatLanes x) noexcept
{
    const FloatLanes tenth (0.1f);
    x += tenth;
    x -= tenth;
    return x;
}
} // namespace

void BlockReverb::DelayLine::setSize (int size)
{
    // Like juce::Reverb, the position is kept while the length stays.
    if (size != this->size())
    {
        buffer.assign ((size_t) std::max (1, size), 0.0f);
        index = 0;
    }
    std::fill (buffer.begin(), buffer.end(), 0.0f);
}

float* BlockReverb::DelayLine::next (int numSamples, float* spare) noexcept
{
    if (index + numSamples <= size())
        return buffer.data() + index;

    const int first = size() - index;
    std::memcpy (spare, buffer.data() + index, sizeof (float) * (size_t) first);
    std::memcpy (spare + first, buffer.data(), sizeof (float) * (size_t) (numSamples - first));
    return spare;
}

void BlockReverb::DelayLine::advance (const float* samples, int numSamples) noexcept
{
    if (samples != buffer.data() + index)
    {
        const int first = size() - index;
        std::memcpy (buffer.data() + index, samples, sizeof (float) * (size_t) first);
        std::memcpy (buffer.data(), samples + first, sizeof (float) * (size_t) (numSamples - first));
    }
    index += numSamples;
    if (index >= size())
        index -= size();
}

BlockReverb::BlockReverb()
{
    setParameters (Parameters());
    setSampleRate (44100.0);
}

void BlockReverb::setParameters (const Parameters& newParameters) noexcept
{
    // juce::Reverb::setParameters, step for step.
    const float wetScaleFactor = 3.0f;
    const float dryScaleFactor = 2.0f;

    const float wet = newParameters.wetLevel * wetScaleFactor;
    dryGain.setTargetValue (newParameters.dryLevel * dryScaleFactor);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParameters.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParameters.width));

    const bool frozen = newParameters.freezeMode >= 0.5f;
    gain = frozen ? 0.0f : 0.015f;
    parameters = newParameters;

    if (frozen)
    {
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        damping.setTargetValue (parameters.damping * 0.4f);
        feedback.setTargetValue (parameters.roomSize * 0.28f + 0.7f);
    }
}

void BlockReverb::setSampleRate (double sampleRate)
{
    const int intSampleRate = (int) sampleRate;
    shortestComb = maxChunk;

    for (int i = 0; i < numCombs / 2; ++i)
    {
        combs[(size_t) i].setSize ((intSampleRate * combTunings[i]) / 44100);
        combs[(size_t) i + numCombs / 2].setSize ((intSampleRate * (combTunings[i] + stereoSpread)) / 44100);
    }
    for (const auto& comb : combs)
        shortestComb = std::min (shortestComb, comb.size());
    combLast.fill (0.0f);

    for (int i = 0; i < numAllPasses; ++i)
    {
        allPasses[0][(size_t) i].setSize ((intSampleRate * allPassTunings[i]) / 44100);
        allPasses[1][(size_t) i].setSize ((intSampleRate * (allPassTunings[i] + stereoSpread)) / 44100);
    }

    damping.reset (sampleRate, smoothTime);
    feedback.reset (sampleRate, smoothTime);
    dryGain.reset (sampleRate, smoothTime);
    wetGain1.reset (sampleRate, smoothTime);
    wetGain2.reset (sampleRate, smoothTime);
}

void BlockReverb::reset() noexcept
{
    for (auto& comb : combs)
        std::fill (comb.buffer.begin(), comb.buffer.end(), 0.0f);
    combLast.fill (0.0f);

    for (auto& channel : allPasses)
        for (auto& allPass : channel)
            std::fill (allPass.buffer.begin(), allPass.buffer.end(), 0.0f);
}

void BlockReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    // A chunk never outlasts the shortest comb, so all of its delayed samples
    // were written before it starts.
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (numSamples - done, shortestComb);
        processChunk (left + done, right + done, n);
        done += n;
    }
}

bool BlockReverb::settingsSteady() const noexcept
{
    return ! (damping.isSmoothing() || feedback.isSmoothing() || dryGain.isSmoothing() || wetGain1.isSmoothing()
              || wetGain2.isSmoothing());
}

// The smoothed settings of every sample, as juce::Reverb takes them.
void BlockReverb::fillRamps (int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        dampRamp[i] = damping.getNextValue();
        feedbackRamp[i] = feedback.getNextValue();
        dryRamp[i] = dryGain.getNextValue();
        wet1Ramp[i] = wetGain1.getNextValue();
        wet2Ramp[i] = wetGain2.getNextValue();
        keepRamp[i] = 1.0f - dampRamp[i];
    }
}

void BlockReverb::processChunk (float* left, float* right, int numSamples) noexcept
{
    // Settings that have arrived give their target for every sample: no ramps to fill.
    const bool steady = settingsSteady();
    if (! steady)
        fillRamps (numSamples);

    for (int i = 0; i < numSamples; ++i)
        input[i] = (left[i] + right[i]) * gain;

    for (int c = 0; c < numCombs; ++c)
        combRows[c] = combs[(size_t) c].next (numSamples, combSpare[c]);

    sumCombs (numSamples);

    if (steady)
        runCombs<true> (numSamples);
    else
        runCombs<false> (numSamples);

    for (int c = 0; c < numCombs; ++c)
        combs[(size_t) c].advance (combRows[c], numSamples);

    runAllPasses (allPasses[0].data(), wetLeft, numSamples);
    runAllPasses (allPasses[1].data(), wetRight, numSamples);

    if (steady)
    {
        const float wet1 = wetGain1.getTargetValue(), wet2 = wetGain2.getTargetValue(), dry = dryGain.getTargetValue();
        for (int i = 0; i < numSamples; ++i)
        {
            const float outLeft = wetLeft[i], outRight = wetRight[i];
            left[i] = outLeft * wet1 + outRight * wet2 + left[i] * dry;
            right[i] = outRight * wet1 + outLeft * wet2 + right[i] * dry;
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float outLeft = wetLeft[i], outRight = wetRight[i];
        left[i] = outLeft * wet1Ramp[i] + outRight * wet2Ramp[i] + left[i] * dryRamp[i];
        right[i] = outRight * wet1Ramp[i] + outLeft * wet2Ramp[i] + right[i] * dryRamp[i];
    }
}

// Each channel's comb outputs summed in the order of the combs, four samples at a time.
void BlockReverb::sumCombs (int numSamples) noexcept
{
    constexpr int perChannel = numCombs / 2;
    const float* const* leftCombs = combRows;
    const float* const* rightCombs = combRows + perChannel;
    int i = 0;
    for (; i + (int) FloatLanes::size <= numSamples; i += (int) FloatLanes::size)
    {
        FloatLanes sumLeft (0.0f), sumRight (0.0f);
        for (int c = 0; c < perChannel; ++c)
        {
            sumLeft += FloatLanes::load_unaligned (leftCombs[c] + i);
            sumRight += FloatLanes::load_unaligned (rightCombs[c] + i);
        }
        sumLeft.store_aligned (wetLeft + i);
        sumRight.store_aligned (wetRight + i);
    }
    for (; i < numSamples; ++i)
    {
        float sumLeft = 0.0f, sumRight = 0.0f;
        for (int c = 0; c < perChannel; ++c)
        {
            sumLeft += leftCombs[c][i];
            sumRight += rightCombs[c][i];
        }
        wetLeft[i] = sumLeft;
        wetRight[i] = sumRight;
    }
}

// The combs' feedback, one comb per vector lane and one sample after another:
// four samples of four combs at a time are turned from rows (one per comb) into
// columns (one per sample), run through the recursion and turned back, in place.
template <bool steady>
void BlockReverb::runCombs (int numSamples) noexcept
{
    constexpr int lanes = (int) FloatLanes::size;
    constexpr int groups = numCombs / lanes;
    static_assert (lanes == 4, "four samples of four combs at a time");

    const float steadyDamp = damping.getTargetValue(), steadyFeedback = feedback.getTargetValue();
    const float steadyKeep = 1.0f - steadyDamp;
    auto keepAt = [&] (int i) { return steady ? steadyKeep : keepRamp[i]; };
    auto dampAt = [&] (int i) { return steady ? steadyDamp : dampRamp[i]; };
    auto feedbackAt = [&] (int i) { return steady ? steadyFeedback : feedbackRamp[i]; };

    FloatLanes last[groups];
    for (int g = 0; g < groups; ++g)
        last[g] = FloatLanes::load_aligned (combLast.data() + g * lanes);

    const int whole = numSamples & ~(lanes - 1);
    for (int i = 0; i < whole; i += lanes)
    {
        FloatLanes in[lanes], keep[lanes], damp[lanes], feedbackLevel[lanes];
        for (int s = 0; s < lanes; ++s)
        {
            in[s] = FloatLanes (input[i + s]);
            keep[s] = FloatLanes (keepAt (i + s));
            damp[s] = FloatLanes (dampAt (i + s));
            feedbackLevel[s] = FloatLanes (feedbackAt (i + s));
        }

        for (int g = 0; g < groups; ++g)
        {
            float* const* rows = combRows + g * lanes;
            FloatLanes samples[lanes] { FloatLanes::load_unaligned (rows[0] + i), FloatLanes::load_unaligned (rows[1] + i),
                                        FloatLanes::load_unaligned (rows[2] + i), FloatLanes::load_unaligned (rows[3] + i) };
            transpose (samples[0], samples[1], samples[2], samples[3]);
            for (int s = 0; s < lanes; ++s)
            {
                last[g] = undenormalised ((samples[s] * keep[s]) + (last[g] * damp[s]));
                samples[s] = undenormalised (in[s] + (last[g] * feedbackLevel[s]));
            }
            transpose (samples[0], samples[1], samples[2], samples[3]);
            for (int k = 0; k < lanes; ++k)
                samples[k].store_unaligned (rows[k] + i);
        }
    }

    for (int g = 0; g < groups; ++g)
        last[g].store_aligned (combLast.data() + g * lanes);

    // The last few samples comb by comb, with the same steps.
    for (int c = 0; c < numCombs; ++c)
    {
        float comb = combLast[(size_t) c];
        for (int i = whole; i < numSamples; ++i)
        {
            const float output = combRows[c][i];
            comb = undenormalised ((output * keepAt (i)) + (comb * dampAt (i)));
            combRows[c][i] = undenormalised (input[i] + (comb * feedbackAt (i)));
        }
        combLast[(size_t) c] = comb;
    }
}

// Each all-pass over the whole chunk before the next, in runs short enough that
// no sample reads what an earlier one of the run wrote.
void BlockReverb::runAllPasses (DelayLine* filters, float* samples, int numSamples) noexcept
{
    for (int f = 0; f < numAllPasses; ++f)
    {
        auto& filter = filters[f];
        for (int done = 0; done < numSamples;)
        {
            const int run = std::min (numSamples - done, filter.size() - filter.index);
            float* stored = filter.buffer.data() + filter.index;
            float* x = samples + done;
            const int whole = run & ~(FloatLanes::size - 1);
            for (int i = 0; i < whole; i += (int) FloatLanes::size)
            {
                const auto bufferedValue = FloatLanes::load_unaligned (stored + i);
                const auto in = FloatLanes::load_unaligned (x + i);
                undenormalised (in + (bufferedValue * FloatLanes (0.5f))).store_unaligned (stored + i);
                (bufferedValue - in).store_unaligned (x + i);
            }
            for (int i = whole; i < run; ++i)
            {
                const float bufferedValue = stored[i];
                stored[i] = undenormalised (x[i] + (bufferedValue * 0.5f));
                x[i] = bufferedValue - x[i];
            }
            filter.index += run;
            if (filter.index == filter.size())
                filter.index = 0;
            done += run;
        }
    }
}
} // namespace pelmora
