#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pelmora::hosting
{
// JUCE's VST3 host saves a plug-in as a state block of its own, whose "IComponent"
// element holds the component's state block (the plug-in's own), base64-encoded.

// The component's state block inside a VST3 host's saved state; empty when there is none.
juce::MemoryBlock componentStateIn (const juce::MemoryBlock& hostState);

// A VST3 host's saved state that hands the component exactly these bytes on restore.
juce::MemoryBlock hostStateHolding (const juce::MemoryBlock& componentState);
} // namespace pelmora::hosting
