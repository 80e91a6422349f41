#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace pelmora
{
enum class ParameterKind
{
    toggle, // 0 off, 1 on
    choice, // an index into its texts
    number  // a value in its own units
};

// What a number is measured in: its texts end with the unit, and plug-in formats
// that describe units (LV2) name it.
enum class ParameterUnit
{
    none,
    decibels,      // " dB"
    percent,       // " %"
    beatsPerMinute // " BPM"
};

// One of the plug-in's host parameters as plain data: the processor builds its
// parameter objects from it, and headless code (the renderer) reads and writes
// plain values with the same ranges and texts.
struct ParameterSpec
{
    const char* id;
    juce::String name;
    ParameterKind kind;
    juce::NormalisableRange<float> range;                        // as the parameter object converts plain values
    float defaultValue;                                          // plain
    juce::StringArray choices;                                   // a choice's texts; empty for the others
    juce::String (*numberText) (float value, int maximumLength); // a number's text; null for the others
    ParameterUnit unit;                                          // a number's unit; none for the others

    // The plain value the parameter holds after it is given `plain` (through its
    // normalised value, as the host and a restore set it): clamped to the range
    // and snapped to its step.
    float held (float plain) const;

    // The text a host shows for a plain value.
    juce::String textOf (float plain) const;
};

// The 24 parameters in the order the host sees them.
const std::vector<ParameterSpec>& parameterTable();

// The parameter with this ID, or null.
const ParameterSpec* findParameter (const juce::String& id);

// Its position in parameterTable(), or -1.
int parameterIndex (const juce::String& id);
} // namespace pelmora
