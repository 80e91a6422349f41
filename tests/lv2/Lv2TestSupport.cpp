#include "Lv2TestSupport.h"

#include "hosting/SavedState.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace pelmora::test
{
std::unique_ptr<hosting::Lv2Host> loadLv2 (double sampleRate, int maxBlock)
{
    juce::String error;
    auto host = hosting::Lv2Host::load (PELMORA_LV2_BUNDLE, { sampleRate, maxBlock, true }, error);
    EXPECT_NE (host, nullptr) << error;
    return host;
}

juce::MemoryBlock stateBlockIn (const std::string& savedState)
{
    return hosting::pluginStateBlock (juce::MemoryBlock (savedState.data(), savedState.size()));
}

std::map<juce::String, double> valuesIn (const juce::MemoryBlock& stateBlock)
{
    std::map<juce::String, double> values;
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (stateBlock.getData(), (int) stateBlock.getSize()))
        for (const auto* entry : xml->getChildWithTagNameIterator ("PARAM"))
            values[entry->getStringAttribute ("id")] = entry->getDoubleAttribute ("value");
    return values;
}

std::vector<float> play (hosting::Lv2Host& host, int blocks)
{
    hosting::TransportEvent start;
    start.speed = 1.0;
    start.bar = 0.0;
    start.barBeat = 0.0;
    start.beatsPerBar = 4.0;
    start.beatUnit = 4.0;
    start.bpm = 124.0;
    host.send (start);

    std::vector<float> left;
    for (int block = 0; block < blocks; ++block)
    {
        host.run (512);
        left.insert (left.end(), host.output (0), host.output (0) + 512);
    }
    return left;
}
} // namespace pelmora::test
