#include "RenderSettings.h"

#include "ClosestName.h"

#include "core/ParameterTable.h"
#include "core/StateReader.h"

#include <cmath>

namespace pelmora::render
{
namespace
{
// Far beyond any state block the plug-in writes (a few kilobytes).
constexpr juce::int64 maximumStateBytes = 1 << 20;

juce::String quoted (const juce::String& text)
{
    return "'" + text + "'";
}

juce::String loadState (ParameterValues& values, const juce::String& path)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    juce::MemoryBlock block;

    if (file.existsAsFile() && file.getSize() > maximumStateBytes)
        return "--state: " + quoted (path) + " is too large to be a TWK Pelmora state block";
    if (! file.existsAsFile() || ! file.loadFileAsData (block))
        return "--state: cannot read " + quoted (path);

    // The plug-in silently ignores a block it cannot use; here that is an error.
    const auto saved = readStateBlock (block.getData(), block.getSize());
    if (! saved.has_value())
        return "--state: " + quoted (path) + " is not a TWK Pelmora state block";

    values = valuesOfState (*saved);
    return {};
}

// The parameter an --set names, by its ID or its name, in any case.
int findByIdOrName (const juce::String& name)
{
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (name.equalsIgnoreCase (table[i].id) || name.equalsIgnoreCase (table[i].name))
            return (int) i;
    return -1;
}

juce::String unknownParameter (const juce::String& name)
{
    juce::StringArray candidates;
    for (const auto& spec : parameterTable())
        candidates.addArray ({ juce::String (spec.id), spec.name });
    return "unknown parameter " + quoted (name) + " (did you mean " + quoted (closestName (name, candidates)) + "? see --list)";
}

// A choice by its text, a switch by On or Off.
std::optional<double> valueOfText (const ParameterSpec& spec, const juce::String& text)
{
    if (spec.kind == ParameterKind::choice)
        for (int i = 0; i < spec.choices.size(); ++i)
            if (text.equalsIgnoreCase (spec.choices[i]))
                return (double) i;

    if (spec.kind == ParameterKind::toggle)
    {
        if (text.equalsIgnoreCase ("on"))
            return 1.0;
        if (text.equalsIgnoreCase ("off"))
            return 0.0;
    }
    return std::nullopt;
}

juce::String unknownText (const ParameterSpec& spec, const juce::String& text)
{
    const auto texts = spec.kind == ParameterKind::toggle ? juce::StringArray { "On", "Off" } : spec.choices;
    return "the value " + quoted (text) + " is not one of " + texts.joinIntoString (", ") + " (did you mean "
        + quoted (closestName (text, texts)) + "?)";
}

juce::String checkPlainValue (const ParameterSpec& spec, double value)
{
    if (spec.kind == ParameterKind::toggle)
        return value == 0.0 || value == 1.0 ? juce::String() : "must be 0 or 1 (or Off, On)";

    if (spec.kind == ParameterKind::choice)
    {
        const int top = spec.choices.size() - 1;
        if (value != std::floor (value))
            return "must be a whole number (a choice index, 0 to " + juce::String (top) + ") or a choice's text";
        return value >= 0.0 && value <= top ? juce::String() : "is out of range (0 to " + juce::String (top) + ")";
    }

    if (value < spec.range.start || value > spec.range.end)
        return "is out of range (" + juce::String (spec.range.start) + " to " + juce::String (spec.range.end) + ")";
    return {};
}

juce::String applyAssignment (ParameterValues& values, const juce::String& name, const juce::String& text)
{
    const auto argument = "--set " + name + "=" + text + ": ";

    const int position = findByIdOrName (name);
    if (position < 0)
        return argument + unknownParameter (name);

    const auto& spec = parameterTable()[(size_t) position];
    auto value = parseNumber (text);
    if (! value)
        value = valueOfText (spec, text);
    if (! value)
        return argument + (spec.kind == ParameterKind::number ? juce::String ("the value is not a number") : unknownText (spec, text));
    if (auto problem = checkPlainValue (spec, *value); problem.isNotEmpty())
        return argument + "the value " + problem;

    values[(size_t) position] = spec.held ((float) *value);
    return {};
}

juce::String kindAndRange (const ParameterSpec& spec)
{
    if (spec.kind == ParameterKind::toggle)
        return "switch  0=Off, 1=On";

    if (spec.kind == ParameterKind::choice)
    {
        juce::StringArray entries;
        for (int i = 0; i < spec.choices.size(); ++i)
            entries.add (juce::String (i) + "=" + spec.choices[i]);
        return "choice  " + entries.joinIntoString (", ");
    }

    return "float   " + juce::String (spec.range.start) + " to " + juce::String (spec.range.end)
        + ", step " + juce::String (spec.range.interval);
}
} // namespace

juce::String applySettings (ParameterValues& values, const RenderOptions& options)
{
    if (options.statePath.isNotEmpty())
        if (auto error = loadState (values, options.statePath); error.isNotEmpty())
            return error;

    if (options.randomSeed)
    {
        juce::Random random (*options.randomSeed);
        for (const auto& [position, index] : randomChoices (random))
            values[(size_t) position] = parameterTable()[(size_t) position].held ((float) index);
    }

    for (const auto& [name, value] : options.assignments)
        if (auto error = applyAssignment (values, name, value); error.isNotEmpty())
            return error;

    return {};
}

juce::String describeParameters()
{
    juce::String text;
    for (const auto& spec : parameterTable())
        text << juce::String (spec.id).paddedRight (' ', 17) << spec.name.quoted().paddedRight (' ', 16)
             << kindAndRange (spec) << "; default " << juce::String (spec.defaultValue) << " ("
             << spec.textOf (spec.defaultValue) << ")\n";
    return text;
}
} // namespace pelmora::render
