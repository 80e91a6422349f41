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
struct NamedParameter
{
    int position = -1;
    bool byId = false;
};

NamedParameter findByIdOrName (const juce::String& name)
{
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (name.equalsIgnoreCase (table[i].id))
            return { (int) i, true };
    for (size_t i = 0; i < table.size(); ++i)
        if (name.equalsIgnoreCase (table[i].name))
            return { (int) i, false };
    return {};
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
    const auto index = spec.kind == ParameterKind::choice ? " nor an index 0 to " + juce::String (texts.size() - 1) : juce::String();
    return "the value " + quoted (text) + " is not one of " + texts.joinIntoString (", ") + index + " (did you mean "
        + quoted (closestName (text, texts)) + "?)";
}

// A person types what the control shows: named by its name, a parameter takes its
// texts first, a number only where no text matches (Bars=2 is two bars). Named by its
// ID, a number keeps its plain meaning, a choice's index (pm_bars=2 is four bars).
std::optional<double> valueOf (const ParameterSpec& spec, const juce::String& text, bool byId)
{
    if (byId)
    {
        const auto number = parseNumber (text);
        return number ? number : valueOfText (spec, text);
    }
    const auto shown = valueOfText (spec, text);
    return shown ? shown : parseNumber (text);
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

    const auto named = findByIdOrName (name);
    if (named.position < 0)
        return argument + unknownParameter (name);

    const auto& spec = parameterTable()[(size_t) named.position];
    const auto value = valueOf (spec, text, named.byId);
    if (! value)
        return argument + (spec.kind == ParameterKind::number ? juce::String ("the value is not a number") : unknownText (spec, text));
    if (auto problem = checkPlainValue (spec, *value); problem.isNotEmpty())
        return argument + (spec.kind == ParameterKind::choice && ! named.byId ? unknownText (spec, text) : "the value " + problem);

    values[(size_t) named.position] = spec.held ((float) *value);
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

const char* const choiceRule = "A choice named by its ID takes the index: --set pm_bars=2 is \"4\". Named by its name, it\n"
                               "takes the text shown, an index only where no text matches: --set Bars=2 is \"2\".\n";

juce::String describeParameters()
{
    juce::String text;
    for (const auto& spec : parameterTable())
        text << juce::String (spec.id).paddedRight (' ', 17) << spec.name.quoted().paddedRight (' ', 16)
             << kindAndRange (spec) << "; default " << juce::String (spec.defaultValue) << " ("
             << spec.textOf (spec.defaultValue) << ")\n";
    return text << "\n"
                << choiceRule;
}
} // namespace pelmora::render
