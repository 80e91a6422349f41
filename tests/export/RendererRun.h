#pragma once

#include <juce_core/juce_core.h>

namespace pelmora::test
{
struct RendererRun
{
    int exitCode = -1;
    juce::String output; // stdout and stderr together
    juce::StringArray lines() const { return juce::StringArray::fromLines (output.trimEnd()); }
};

// Runs the built pelmora-render with these arguments from `workingDirectory`.
RendererRun runRenderer (const juce::StringArray& arguments, const juce::File& workingDirectory);
} // namespace pelmora::test
