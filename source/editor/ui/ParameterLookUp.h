#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pelmora::ui
{
// The parameter a widget is bound to, by its ID; the ID must be one of the plug-in's.
inline juce::RangedAudioParameter& parameterFor (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* parameter = state.getParameter (id);
    jassert (parameter != nullptr);
    return *parameter;
}
} // namespace pelmora::ui
