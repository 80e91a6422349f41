#include "ParameterTable.h"

#include "engine/GrooveSettings.h"
#include "Names.h"
#include "vocabulary/ParameterIds.h"

namespace pelmora
{
namespace
{
juce::String decibelText (float v, int) { return juce::String (v, 1) + " dB"; }
juce::String percentText (float v, int) { return juce::String (juce::roundToInt (v)) + " %"; }
juce::String tempoText (float v, int) { return juce::String (juce::roundToInt (v)) + " BPM"; }

using NumberText = juce::String (*) (float, int);

NumberText textIn (ParameterUnit unit)
{
    switch (unit)
    {
        case ParameterUnit::decibels: return decibelText;
        case ParameterUnit::percent: return percentText;
        case ParameterUnit::beatsPerMinute: return tempoText;
        case ParameterUnit::none: break;
    }
    return [] (float v, int) { return juce::String (v); };
}

// The ranges JUCE's bool and choice parameters convert with.
juce::NormalisableRange<float> toggleRange()
{
    return { 0.0f, 1.0f, 1.0f };
}

juce::NormalisableRange<float> choiceRange (int numChoices)
{
    juce::NormalisableRange<float> range { 0.0f, (float) numChoices - 1.0f,
                                           [] (float, float end, float v) { return juce::jlimit (0.0f, end, v * end); },
                                           [] (float, float end, float v) { return juce::jlimit (0.0f, 1.0f, v / end); },
                                           [] (float start, float end, float v) { return (float) juce::roundToInt (juce::jlimit (start, end, v)); } };
    range.interval = 1.0f;
    return range;
}

ParameterSpec toggle (const char* id, const juce::String& name, bool defaultOn)
{
    return { id, name, ParameterKind::toggle, toggleRange(), defaultOn ? 1.0f : 0.0f, {}, nullptr, ParameterUnit::none };
}

ParameterSpec choice (const char* id, const juce::String& name, const juce::StringArray& texts, int defaultIndex)
{
    return { id, name, ParameterKind::choice, choiceRange (texts.size()), (float) defaultIndex, texts, nullptr, ParameterUnit::none };
}

ParameterSpec number (const char* id, const juce::String& name, float start, float end, float step, float defaultValue,
                      ParameterUnit unit)
{
    return { id, name, ParameterKind::number, { start, end, step }, defaultValue, {}, textIn (unit), unit };
}

std::vector<ParameterSpec> makeTable()
{
    const GrooveSettings settings;
    const GrooveMix mix;
    std::vector<ParameterSpec> table;

    for (int part = 0; part < ids::numParts; ++part)
    {
        const auto p = (size_t) part;
        const auto& partName = partNames()[part];
        table.push_back (toggle (ids::partOn[p], partName + " on", true));
        table.push_back (choice (ids::partSound[p], partName + " sound", soundNames (part), settings.sound[p]));
        table.push_back (choice (ids::partPattern[p], partName + " rhythm", rhythmNames (part), settings.pattern[p]));
        table.push_back (number (ids::partLevel[p], partName + " level", -36.0f, 6.0f, 0.1f, mix.levelDb[p], ParameterUnit::decibels));
    }

    table.push_back (choice (ids::chords, "Chords", progressionNames(), settings.chords));
    table.push_back (choice (ids::key, "Key", keyNames(), settings.key));
    table.push_back (choice (ids::bars, "Bars", barChoices(), barChoices().indexOf (juce::String (settings.bars))));
    table.push_back (number (ids::swing, "Swing", 0.0f, 100.0f, 1.0f, 15.0f, ParameterUnit::percent));
    table.push_back (number (ids::space, "Space", 0.0f, 100.0f, 1.0f, 25.0f, ParameterUnit::percent));
    table.push_back (number (ids::bpm, "Tempo", 80.0f, 160.0f, 1.0f, 124.0f, ParameterUnit::beatsPerMinute));
    table.push_back (choice (ids::lights, "Lights", lightChoices(), 0));
    table.push_back (number (ids::volume, "Volume", -24.0f, 6.0f, 0.1f, mix.volumeDb, ParameterUnit::decibels));

    jassert ((int) table.size() == ids::numParameters);
    return table;
}
} // namespace

float ParameterSpec::held (float plain) const
{
    const float normalised = range.convertTo0to1 (range.snapToLegalValue (plain));
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
}

juce::String ParameterSpec::textOf (float plain) const
{
    switch (kind)
    {
        case ParameterKind::toggle: return plain >= 0.5f ? "On" : "Off";
        case ParameterKind::choice: return choices[juce::roundToInt (held (plain))];
        case ParameterKind::number: break;
    }
    return numberText (plain, 64);
}

const std::vector<ParameterSpec>& parameterTable()
{
    static const auto table = makeTable();
    return table;
}

int parameterIndex (const juce::String& id)
{
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (id == table[i].id)
            return (int) i;
    return -1;
}

const ParameterSpec* findParameter (const juce::String& id)
{
    const int index = parameterIndex (id);
    return index < 0 ? nullptr : &parameterTable()[(size_t) index];
}
} // namespace pelmora
