#pragma once

#include <juce_core/juce_core.h>

namespace pelmora::hosting
{
// The plug-in's own state block inside what a host saved of it: the component's
// chunk of JUCE's VST3 host state, or the state text of an LV2 host's state (the
// Turtle lilv writes, as JUCE's LV2 host and sessions hold it). Empty when it
// holds none.
juce::MemoryBlock pluginStateBlock (const juce::MemoryBlock& hostState);
} // namespace pelmora::hosting
