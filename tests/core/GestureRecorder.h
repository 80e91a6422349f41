#pragma once

#include "processor/Processor.h"

namespace pelmora::test
{
// What the host hears of the processor's parameters, in order: "begin <id>",
// "set <id>" and "end <id>".
struct GestureRecorder : juce::AudioProcessorListener
{
    juce::StringArray events;
    Processor& processor;

    explicit GestureRecorder (Processor& p) : processor (p) { p.addListener (this); }
    ~GestureRecorder() override { processor.removeListener (this); }

    juce::String idOf (int index) const
    {
        return dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index])->getParameterID();
    }

    // The begin and end events alone.
    juce::StringArray gestures() const
    {
        juce::StringArray result;
        for (const auto& e : events)
            if (! e.startsWith ("set "))
                result.add (e);
        return result;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.add ("set " + idOf (index)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.add ("begin " + idOf (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.add ("end " + idOf (index)); }
};
} // namespace pelmora::test
