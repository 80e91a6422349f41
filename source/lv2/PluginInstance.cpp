#include "PluginInstance.h"

#include "Features.h"
#include "editor/Editor.h"

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace pelmora::lv2
{
namespace
{
constexpr int defaultCapacity = 4096;
constexpr int largestCapacity = 16384; // longer blocks are rendered in pieces

// The longest block the host will run: its maximum, else its usual one.
int capacityFrom (const LV2_Feature* const* features, const LV2_URID_Map& map)
{
    const auto* options = featureData<const LV2_Options_Option*> (features, LV2_OPTIONS__options);
    auto length = numericOption (options, map, LV2_BUF_SIZE__maxBlockLength);
    if (! length.has_value() || *length <= 0.0)
        length = numericOption (options, map, LV2_BUF_SIZE__nominalBlockLength);
    if (! length.has_value() || *length <= 0.0)
        return defaultCapacity;
    return (int) std::clamp (*length, 1.0, (double) largestCapacity);
}

std::unique_ptr<Processor> makeProcessor()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    auto processor = std::make_unique<Processor> ([] (Processor& p) { return new Editor (p); });
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace

std::unique_ptr<PluginInstance> PluginInstance::create (const PluginPorts& ports, double sampleRate,
                                                        const LV2_Feature* const* features)
{
    const auto* map = featureData<const LV2_URID_Map*> (features, LV2_URID__map);
    if (map == nullptr || sampleRate <= 0.0)
        return nullptr;
    return std::make_unique<PluginInstance> (ports, sampleRate, *map, features);
}

PluginInstance::PluginInstance (const PluginPorts& p, double rate, const LV2_URID_Map& map,
                                const LV2_Feature* const* features)
    : ports (p),
      urids (map),
      stateKey (map.map (map.handle, lv2::stateKey (p).toRawUTF8())),
      sampleRate (rate),
      capacity (capacityFrom (features, map)),
      processor (makeProcessor()),
      parameterPorts (std::make_unique<ParameterPorts> (*processor)),
      tempoParameter (ids::indexOf (ids::bpm))
{
    const auto audioPorts = ports.audioOutputPorts();
    channelOfPort.assign (ports.ports.size(), -1);
    for (size_t channel = 0; channel < audioPorts.size(); ++channel)
        channelOfPort[(size_t) audioPorts[channel]] = (int) channel;
    outputs.assign (audioPorts.size(), nullptr);
    piecePointers.assign (audioPorts.size(), nullptr);
    spare.setSize ((int) audioPorts.size(), capacity);

    transport.setSampleRate (sampleRate);
    processor->setPlayHead (&transport);
    processor->setRateAndBufferSizeDetails (sampleRate, capacity);
    processor->prepareToPlay (sampleRate, capacity);
}

PluginInstance::~PluginInstance()
{
    // no timer of the processor's may fire on the module's message thread as it goes
    const MessageLoop::PauseScope pause;
    processor->setPlayHead (nullptr);
    parameterPorts.reset();
    processor.reset();
}

void PluginInstance::connect (uint32_t index, void* data) noexcept
{
    if (index >= ports.ports.size())
        return;

    const auto& port = ports.ports[index];
    switch (port.role)
    {
        case PortRole::audioOutput: outputs[(size_t) channelOfPort[index]] = static_cast<float*> (data); break;
        case PortRole::events: events = static_cast<const LV2_Atom_Sequence*> (data); break;
        case PortRole::parameter: parameterPorts->connect (port.parameter, static_cast<const float*> (data)); break;
        case PortRole::enabled: enabledPort = static_cast<const float*> (data); break;
    }
}

void PluginInstance::activate()
{
    // What the host said of its transport stays: it need not say it again.
    processor->prepareToPlay (sampleRate, capacity);
}

void PluginInstance::run (uint32_t numSamples) noexcept
{
    const int n = (int) std::min<uint32_t> (numSamples, INT_MAX);
    parameterPorts->readPorts();
    transport.setTempoWithoutHost (parameterPorts->playedValue (tempoParameter));
    rendered = 0;

    if (events != nullptr && events->atom.type == urids.atomSequence)
    {
        // events stamped in anything but samples count from the block's start
        const bool inSamples = events->body.unit == 0 || events->body.unit == urids.atomFrameTime;

        LV2_ATOM_SEQUENCE_FOREACH (events, event)
        {
            if ((event->body.type != urids.atomObject && event->body.type != urids.atomBlank)
                || event->body.size < sizeof (LV2_Atom_Object_Body))
                continue;

            const auto& object = *reinterpret_cast<const LV2_Atom_Object*> (&event->body);
            if (object.body.otype != urids.timePosition)
                continue;

            renderUntil (inSamples ? (int) std::clamp<int64_t> (event->time.frames, rendered, n) : rendered);
            transport.read (object, urids);
        }
    }
    renderUntil (n);
}

void PluginInstance::renderUntil (int sample) noexcept
{
    while (rendered < sample)
    {
        const int length = std::min (sample - rendered, capacity);
        renderPiece (rendered, length);
        transport.advance (length);
        rendered += length;
    }
}

void PluginInstance::renderPiece (int start, int length) noexcept
{
    for (size_t channel = 0; channel < outputs.size(); ++channel)
        piecePointers[channel] = outputs[channel] != nullptr ? outputs[channel] + start : spare.getWritePointer ((int) channel);

    if (! isEnabled())
    {
        for (auto* samples : piecePointers)
            std::fill_n (samples, length, 0.0f);
        return;
    }

    piece.setDataToReferTo (piecePointers.data(), (int) piecePointers.size(), length);
    processor->processBlock (piece, noMidi);
}

LV2_State_Status PluginInstance::save (LV2_State_Store_Function store, LV2_State_Handle handle)
{
    // the same block as the VST3 saves, as text, under the key the first LV2 build used
    parameterPorts->updateParameters();
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    const auto text = block.toBase64Encoding();
    return store (handle, stateKey, text.toRawUTF8(), text.getNumBytesAsUTF8() + 1, urids.atomString,
                  LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status PluginInstance::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    std::size_t size = 0;
    std::uint32_t type = 0, flags = 0;
    const auto* data = static_cast<const char*> (retrieve (handle, stateKey, &size, &type, &flags));
    if (data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (type != urids.atomString)
        return LV2_STATE_ERR_BAD_TYPE;

    juce::MemoryBlock block;
    if (! block.fromBase64Encoding (juce::String::fromUTF8 (data, (int) strnlen (data, size))))
        return LV2_STATE_ERR_UNKNOWN;

    // the VST3's own restore: a block that is not a state of ours changes nothing
    processor->setStateInformation (block.getData(), (int) block.getSize());
    return LV2_STATE_SUCCESS;
}
} // namespace pelmora::lv2
