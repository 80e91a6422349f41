#pragma once

#include <juce_core/juce_core.h>

namespace pelmora::render
{
// Makes sure the output folder exists and can be written to. Returns an error
// message naming the --out argument as given, or an empty string.
juce::String prepareOutputFolder (const juce::File& folder, const juce::String& asGiven);
} // namespace pelmora::render
