#pragma once

#include <juce_core/juce_core.h>

namespace pelmora::render
{
// The candidate nearest to `text` by edit distance, ignoring case (the first of
// equals); empty when there are no candidates.
juce::String closestName (const juce::String& text, const juce::StringArray& candidates);
} // namespace pelmora::render
