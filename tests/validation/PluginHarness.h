#pragma once

#include "BlockStats.h"
#include "support/CallerAttribution.h"
#include "hosting/HostedPlugin.h"

#include <functional>

namespace pelmora::validate
{
// One hosted instance with what a host keeps for it: the play head it hands the
// plug-in, an output buffer and a MIDI buffer made before processing starts, and
// the statistics of every block it processed.
class PluginHarness
{
public:
    // Called on the processing thread before each block: sets the play head, the
    // MIDI input, automation; returns nothing. `block` counts from 0 since prepare.
    using BeforeBlock = std::function<void (PluginHarness&, juce::int64 block, int numSamples)>;

    // Usually a hosted instance of the bundle; some checks take the plug-in's
    // processor directly, in this process.
    explicit PluginHarness (std::unique_ptr<juce::AudioProcessor> instance);
    ~PluginHarness();

    juce::AudioProcessor& plugin() { return *instance; }

    // Prepares the plug-in (not while processing) and sizes the buffers for blocks up
    // to `largestBlock`, which may be larger than the size the plug-in is told.
    void prepare (double sampleRate, int maximumBlock, int largestBlock = 0);
    void release();

    double sampleRate() const { return rate; }
    int preparedBlockSize() const { return preparedSize; }

    // Processes one block of n samples on the calling thread. The buffer is filled
    // with NaN first: the plug-in must write every sample itself.
    void process (int numSamples);

    // Processes `count` blocks, each `numSamples` long (or the sizes `sizeOf` returns).
    void processBlocks (juce::int64 count, int numSamples);
    void processBlocks (juce::int64 count, const std::function<int (juce::int64)>& sizeOf);

    BeforeBlock beforeBlock;
    hosting::ControlledPlayHead playHead;
    juce::MidiBuffer midiIn;

    // Statistics since the last call; the totals live on in the suite's tally.
    BlockStats takeStats();

    // The output of the most recent block, channel by channel.
    const juce::AudioBuffer<float>& lastOutput() const { return output; }
    int lastBlockSize() const { return lastSize; }

private:
    void inspectOutput (int numSamples);

    std::unique_ptr<juce::AudioProcessor> instance;
    std::unique_ptr<test::ScopedCallerAttribution> attribution; // for a hosted instance: count the module's code only
    juce::AudioBuffer<float> buffer;
    juce::AudioBuffer<float> output; // a view of the last block, for the checks to read
    juce::MidiBuffer midi;
    BlockStats stats;
    juce::int64 blocksSincePrepare = 0;
    double rate = 0.0;
    int preparedSize = 0;
    int lastSize = 0;
};
} // namespace pelmora::validate
