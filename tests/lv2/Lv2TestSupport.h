#pragma once

#include "hosting/Lv2Host.h"

#include <map>
#include <memory>
#include <string>

namespace pelmora::test
{
// The built bundle in a host of the tests' own, activated; null (and a failure) if it will not load.
std::unique_ptr<hosting::Lv2Host> loadLv2 (double sampleRate = 48000.0, int maxBlock = 512);

// The state block the plug-in stored in a state a host saved (the VST3's block, as
// the plug-in gave it); empty when there is none.
juce::MemoryBlock stateBlockIn (const std::string& savedState);

// The parameter values a state block holds, by ID.
std::map<juce::String, double> valuesIn (const juce::MemoryBlock& stateBlock);

// What the plug-in plays: the left channel of `blocks` blocks of 512 samples, the
// host rolling at 124 BPM from bar 1 (the transport told in the first block).
std::vector<float> play (hosting::Lv2Host& host, int blocks);
} // namespace pelmora::test
