#pragma once

#include "RenderOptions.h"

#include "core/Processor.h"

namespace pelmora::render
{
// Brings the processor's parameters to what the options ask for, exactly as the
// plug-in would take them: the state block through the plug-in's own restore,
// RANDOM through its own rule, each --set through the parameter object.
// Returns an error message naming the argument, or an empty string.
juce::String applySettings (Processor& processor, const RenderOptions& options);

// One line per parameter: ID, name, kind, range or choices, default.
juce::String describeParameters (Processor& processor);
} // namespace pelmora::render
