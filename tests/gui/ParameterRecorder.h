#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pelmora::test
{
// Records what one parameter tells its listeners, as a string: "(" for a
// gesture begin, "v" for a value change, ")" for a gesture end. One complete
// gesture reads "(v)".
class ParameterRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterRecorder (juce::RangedAudioParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterRecorder() override { parameter.removeListener (this); }

    juce::String events;
    void clear() { events.clear(); }

    // The parameter's value in its own units (a choice as its index).
    float value() const { return parameter.convertFrom0to1 (parameter.getValue()); }

    // A change from the host (automation): no gesture, listeners notified.
    void automate (float plainValue)
    {
        const auto normalised = parameter.convertTo0to1 (plainValue);
        parameter.setValue (normalised);
        parameter.sendValueChangedMessageToListeners (normalised);
        clear();
    }

    juce::RangedAudioParameter& parameter;

private:
    void parameterValueChanged (int, float) override { events << "v"; }
    void parameterGestureChanged (int, bool starting) override { events << (starting ? "(" : ")"); }
};
} // namespace pelmora::test
