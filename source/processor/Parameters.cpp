// The parameter objects, built from the parameter table, and the readers that turn
// their values into the engine's records.
#include "Processor.h"

#include "core/ParameterTable.h"

namespace pelmora
{
namespace
{
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterSpec& spec)
{
    const juce::ParameterID id { spec.id, 1 };
    switch (spec.kind)
    {
        case ParameterKind::toggle:
            return std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.defaultValue > 0.5f);
        case ParameterKind::choice:
            return std::make_unique<juce::AudioParameterChoice> (id, spec.name, spec.choices, (int) spec.defaultValue);
        case ParameterKind::number:
            break;
    }
    return std::make_unique<juce::AudioParameterFloat> (
        id, spec.name, spec.range, spec.defaultValue,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (spec.numberText));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout Processor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto& spec : parameterTable())
        layout.add (makeParameter (spec));
    return layout;
}

Processor::RawValues Processor::findRawValues (juce::AudioProcessorValueTreeState& state)
{
    RawValues values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = state.getRawParameterValue (ids::all[i]);
    return values;
}

void Processor::readValuesFrom (const ValueSlots& slots) noexcept
{
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = &slots[i];
}

ParameterValues Processor::currentValues() const noexcept
{
    ParameterValues values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = raw[i]->load();
    return values;
}

GrooveSettings Processor::currentSettings() const noexcept
{
    return grooveSettingsOf (currentValues());
}

GrooveMix Processor::currentMix() const noexcept
{
    return grooveMixOf (currentValues());
}

double Processor::tempoParameter() const noexcept
{
    return tempoOf (currentValues());
}
} // namespace pelmora
