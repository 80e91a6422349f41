#pragma once

#include "Report.h"

#include <juce_core/juce_core.h>

namespace pelmora::ardour
{
// The checks of what Ardour showed and played, each reading the files session.lua
// wrote into `folder`.

// A take rolled from `bar` at `bpm`: audible while rolling, a kick on every beat
// at its sample, the engine's groove for that stretch of timeline, and nothing
// starting while stopped before and after.
void checkTake (const juce::File& folder, const juce::String& name, double bpm, int bar, Report& report);

// Silent before the transport ever rolled, and after a stop nothing new starts
// and every tail dies away.
void checkStopped (const juce::File& folder, Report& report);
} // namespace pelmora::ardour
