#pragma once

#include "Report.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace pelmora::ardour
{
// One input control of the plug-in as Ardour lists it (session.lua writes them).
struct Control
{
    int n = 0;
    juce::String name;
    double lower = 0, upper = 0, defaultValue = 0, value = 0;
    bool toggled = false, enumeration = false, integer = false;
    juce::StringArray scalePoints;
};

using ControlList = std::vector<Control>;

// Reads a list session.lua wrote; fills `error` when it is missing or unreadable.
bool readControls (const juce::File& file, ControlList& controls, juce::String& error);

// How a format shows its controls' ranges to Ardour: VST3 parameters are
// normalised to 0..1, LV2 control ports carry the plug-in's own units.
enum class Ranges
{
    normalised,
    plain
};

bool parseRanges (const juce::String& text, Ranges& ranges);

// The 24 parameters are there, in their order, with their ranges and defaults,
// each at its default.
void checkControls (const ControlList& controls, Ranges ranges, Report& report);

// The values changed before saving came back after reopening, and the change
// touched only the controls the session script changed.
void checkReopened (const ControlList& fresh, const ControlList& changed, const ControlList& reopened, Ranges ranges,
                    Report& report);
} // namespace pelmora::ardour
