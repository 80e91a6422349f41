#pragma once

#include "HostTransport.h"
#include "MessageLoop.h"
#include "ParameterPorts.h"
#include "Urids.h"
#include "lv2/ports/PortTable.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace pelmora::lv2
{
// One instance of the plug-in in an LV2 host: the processor and what the host
// connects to it. run() reads the control ports and the host's transport events
// and renders the block in pieces that start where the host's events are, so
// each piece starts at the position the host gave for its first sample.
class PluginInstance
{
public:
    // Null when the host cannot run the plug-in (it gives no URID map).
    static std::unique_ptr<PluginInstance> create (const PluginPorts& ports, double sampleRate,
                                                   const LV2_Feature* const* features);

    PluginInstance (const PluginPorts& ports, double sampleRate, const LV2_URID_Map& map,
                    const LV2_Feature* const* features);
    ~PluginInstance();

    void connect (uint32_t port, void* data) noexcept;
    void activate();
    void run (uint32_t numSamples) noexcept;

    LV2_State_Status save (LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    Processor& getProcessor() noexcept { return *processor; }
    ParameterPorts& getParameterPorts() noexcept { return *parameterPorts; }
    const PluginPorts& getPorts() const noexcept { return ports; }

    // The longest piece the processor is asked to render at once.
    int getCapacity() const noexcept { return capacity; }

private:
    void renderUntil (int sample) noexcept;
    void renderPiece (int start, int length) noexcept;
    bool isEnabled() const noexcept { return enabledPort == nullptr || *enabledPort > 0.5f; }

    const juce::ScopedJuceInitialiser_GUI juce;
    MessageLoop::PluginScope messageLoop;
    const PluginPorts& ports;
    const Urids urids;
    const LV2_URID stateKey;
    const double sampleRate;
    const int capacity;

    std::unique_ptr<Processor> processor;
    std::unique_ptr<ParameterPorts> parameterPorts;
    HostTransport transport;
    int tempoParameter = -1;

    std::vector<int> channelOfPort;    // an audio output port's channel, or -1
    std::vector<float*> outputs;       // by channel, as the host connected them
    std::vector<float*> piecePointers; // by channel, for the piece being rendered
    juce::AudioBuffer<float> spare;    // stands in for an output the host left unconnected
    juce::AudioBuffer<float> piece;    // refers to the outputs, never owns samples
    juce::MidiBuffer noMidi;
    const LV2_Atom_Sequence* events = nullptr;
    const float* enabledPort = nullptr;
    int rendered = 0; // samples of the current block done

    JUCE_DECLARE_NON_COPYABLE (PluginInstance)
};
} // namespace pelmora::lv2
