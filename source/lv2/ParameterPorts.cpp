#include "ParameterPorts.h"

#include <cmath>
#include <cstring>

namespace pelmora::lv2
{
namespace
{
// The instance whose updateParameters the calling thread is in, if any.
thread_local const ParameterPorts* updatingOnThisThread = nullptr;

bool sameBits (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
} // namespace

ParameterPorts::ParameterPorts (Processor& p) : processor (p), table (parameterTable())
{
    for (size_t i = 0; i < count; ++i)
    {
        parameters[i] = processor.parameters.getParameter (ids::all[i]);
        const float value = processor.parameters.getRawParameterValue (ids::all[i])->load();
        slots[i].store (value);
        hostValues[i].store (value);
        pending[i].store (false);
        // a port still at this value has not been changed by the host
        lastPortValues[i] = value;
        processor.parameters.addParameterListener (ids::all[i], this);
    }
    processor.readValuesFrom (slots);
}

ParameterPorts::~ParameterPorts()
{
    for (const auto* id : ids::all)
        processor.parameters.removeParameterListener (id, this);
}

void ParameterPorts::readPorts() noexcept
{
    for (size_t i = 0; i < count; ++i)
    {
        const float* port = ports[i];
        if (port == nullptr)
            continue;

        const float value = *port;
        if (sameBits (value, lastPortValues[i]))
            continue;
        lastPortValues[i] = value;
        if (! std::isfinite (value))
            continue; // a host's fault changes nothing

        const float plain = table[i].held (value);
        slots[i].store (plain);
        hostValues[i].store (plain);
        pending[i].store (true);
    }
}

void ParameterPorts::updateParameters()
{
    updatingOnThisThread = this;
    for (size_t i = 0; i < count; ++i)
    {
        if (! pending[i].exchange (false))
            continue;

        auto& p = *parameters[i];
        const float normalised = p.convertTo0to1 (slots[i].load());
        if (p.getValue() != normalised)
            p.setValueNotifyingHost (normalised);
    }
    updatingOnThisThread = nullptr;
}

bool ParameterPorts::isUpdatingParameters() const noexcept
{
    return updatingOnThisThread == this;
}

void ParameterPorts::noteHostValue (int parameter, float value) noexcept
{
    if (std::isfinite (value))
        hostValues[(size_t) parameter].store (held (parameter, value));
}

void ParameterPorts::parameterChanged (const juce::String& id, float newValue)
{
    // the value the processor would have read from the parameter tree; a value a
    // port brought is already in its slot, and a later port value may be too
    if (isUpdatingParameters())
        return;
    if (const int index = parameterIndex (id); index >= 0)
        slots[(size_t) index].store (newValue);
}
} // namespace pelmora::lv2
