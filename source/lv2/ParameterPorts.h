#pragma once

#include "vocabulary/ParameterIds.h"
#include "core/ParameterTable.h"
#include "processor/Processor.h"

#include <array>
#include <atomic>

namespace pelmora::lv2
{
// The parameters' control ports, between the host, the processor and the editor.
//
// The host owns a control port's value; the processor plays from slots of its own
// (Processor::readValuesFrom). A port the host changes reaches the slot at the
// start of the next block, without a lock; the parameter object follows later,
// off the audio thread (updateParameters), so that the editor, the exports and
// the saved state see it too. A parameter changed by anything else (the editor,
// a restored state) reaches the slot at once, and the host hears of an editor's
// change through the UI. A port the host leaves alone changes nothing, so a
// restored state holds until the host sets that port.
class ParameterPorts : private juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit ParameterPorts (Processor& processor);
    ~ParameterPorts() override;

    void connect (int parameter, const float* port) noexcept { ports[(size_t) parameter] = port; }

    // Audio thread, at the start of a block: takes the ports the host changed.
    void readPorts() noexcept;

    // Any thread but the audio thread: hands the parameter objects the values the
    // ports brought since the last call.
    void updateParameters();

    // Whether the calling thread is inside updateParameters (its parameter changes
    // come from the host, which knows them).
    bool isUpdatingParameters() const noexcept;

    // What the host last set a parameter to (a port value it sent, as the parameter
    // holds it), and whether that value has yet to reach the parameter object.
    float hostValue (int parameter) const noexcept { return hostValues[(size_t) parameter].load(); }
    bool hostValuePending (int parameter) const noexcept { return pending[(size_t) parameter].load(); }

    // A value the host has given the parameter by other means than its port (the UI's port_event).
    void noteHostValue (int parameter, float value) noexcept;

    // The value the processor plays from.
    float playedValue (int parameter) const noexcept { return slots[(size_t) parameter].load(); }

    // The plain value a parameter holds when given `value`.
    float held (int parameter, float value) const noexcept { return table[(size_t) parameter].held (value); }

    juce::RangedAudioParameter& parameter (int index) const noexcept { return *parameters[(size_t) index]; }

private:
    void parameterChanged (const juce::String& id, float newValue) override;

    static constexpr size_t count = ids::numParameters;

    Processor& processor;
    const std::vector<ParameterSpec>& table;
    std::array<juce::RangedAudioParameter*, count> parameters {};
    Processor::ValueSlots slots;
    std::array<const float*, count> ports {};
    std::array<float, count> lastPortValues {}; // the audio thread's alone
    std::array<std::atomic<float>, count> hostValues;
    std::array<std::atomic<bool>, count> pending;
};
} // namespace pelmora::lv2
