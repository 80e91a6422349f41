#pragma once

#include "RenderOptions.h"

#include "core/ParameterValues.h"

namespace pelmora::render
{
// Brings the parameter values to what the options ask for, exactly as the plug-in
// would hold them: the state block through the plug-in's own reader, RANDOM through
// its own rule, each --set by the parameter's ID or name: by its ID, a number is the
// plain value (a choice's index) and a text is tried next; by its name, a choice's or
// a switch's text is tried first and a number next. Returns an error message naming
// the argument, or an empty string.
juce::String applySettings (ParameterValues& values, const RenderOptions& options);

// One line per parameter: ID, name, kind, range or choices, default; then how --set
// reads a choice.
juce::String describeParameters();
} // namespace pelmora::render
