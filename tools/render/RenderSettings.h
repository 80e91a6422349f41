#pragma once

#include "RenderOptions.h"

#include "core/ParameterValues.h"

namespace pelmora::render
{
// Brings the parameter values to what the options ask for, exactly as the plug-in
// would hold them: the state block through the plug-in's own reader, RANDOM through
// its own rule, each --set by the parameter's ID or name, with a number or, for a
// choice or a switch, its text. Returns an error message naming the argument, or
// an empty string.
juce::String applySettings (ParameterValues& values, const RenderOptions& options);

// One line per parameter: ID, name, kind, range or choices, default.
juce::String describeParameters();
} // namespace pelmora::render
