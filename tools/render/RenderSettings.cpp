#include "RenderSettings.h"

#include "core/ParameterIds.h"
#include "core/StateReader.h"

#include <cmath>

namespace pelmora::render
{
namespace
{
// Far beyond any state block the plug-in writes (a few kilobytes).
constexpr juce::int64 maximumStateBytes = 1 << 20;

juce::String loadState (Processor& processor, const juce::String& path)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    juce::MemoryBlock block;

    if (file.existsAsFile() && file.getSize() > maximumStateBytes)
        return "--state: '" + path + "' is too large to be a TWK Pelmora state block";
    if (! file.existsAsFile() || ! file.loadFileAsData (block))
        return "--state: cannot read '" + path + "'";

    // The plug-in silently ignores a block it cannot use; here that is an error.
    if (! readStateBlock (block.getData(), block.getSize()).has_value())
        return "--state: '" + path + "' is not a TWK Pelmora state block";

    processor.setStateInformation (block.getData(), (int) block.getSize());
    return {};
}

bool isKnownId (const juce::String& id)
{
    for (const auto* known : ids::all)
        if (id == known)
            return true;
    return false;
}

juce::String checkPlainValue (const juce::RangedAudioParameter& parameter, double value)
{
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return value == 0.0 || value == 1.0 ? juce::String() : "must be 0 or 1";

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        const int top = choice->choices.size() - 1;
        if (value != std::floor (value))
            return "must be a whole number (a choice index, 0 to " + juce::String (top) + ")";
        return value >= 0.0 && value <= top ? juce::String() : "is out of range (0 to " + juce::String (top) + ")";
    }

    const auto& range = parameter.getNormalisableRange();
    if (value < range.start || value > range.end)
        return "is out of range (" + juce::String (range.start) + " to " + juce::String (range.end) + ")";
    return {};
}

juce::String applyAssignment (Processor& processor, const juce::String& id, const juce::String& text)
{
    const auto argument = "--set " + id + "=" + text + ": ";

    if (! isKnownId (id))
        return argument + "unknown parameter ID (see --list)";

    auto* parameter = processor.parameters.getParameter (id);
    const auto value = parseNumber (text);
    if (parameter == nullptr)
        return argument + "unknown parameter ID (see --list)";
    if (! value)
        return argument + "the value is not a number";
    if (auto problem = checkPlainValue (*parameter, *value); problem.isNotEmpty())
        return argument + "the value " + problem;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) *value));
    parameter->endChangeGesture();
    return {};
}

juce::String kindAndRange (const juce::RangedAudioParameter& parameter)
{
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return "switch  0=off, 1=on";

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        juce::StringArray entries;
        for (int i = 0; i < choice->choices.size(); ++i)
            entries.add (juce::String (i) + "=" + choice->choices[i]);
        return "choice  " + entries.joinIntoString (", ");
    }

    const auto& range = parameter.getNormalisableRange();
    return "float   " + juce::String (range.start) + " to " + juce::String (range.end)
         + ", step " + juce::String (range.interval);
}
} // namespace

juce::String applySettings (Processor& processor, const RenderOptions& options)
{
    if (options.statePath.isNotEmpty())
        if (auto error = loadState (processor, options.statePath); error.isNotEmpty())
            return error;

    if (options.randomSeed)
    {
        juce::Random random (*options.randomSeed);
        processor.randomise (random);
    }

    for (const auto& [id, value] : options.assignments)
        if (auto error = applyAssignment (processor, id, value); error.isNotEmpty())
            return error;

    return {};
}

juce::String describeParameters (Processor& processor)
{
    juce::String text;
    for (const auto* id : ids::all)
    {
        const auto* parameter = processor.parameters.getParameter (id);
        if (parameter == nullptr)
            continue;

        const float defaultPlain = parameter->convertFrom0to1 (parameter->getDefaultValue());
        text << juce::String (id).paddedRight (' ', 17) << parameter->getName (64).quoted().paddedRight (' ', 16)
             << kindAndRange (*parameter) << "; default " << juce::String (defaultPlain) << " ("
             << parameter->getText (parameter->getDefaultValue(), 64) << ")\n";
    }
    return text;
}
} // namespace pelmora::render
