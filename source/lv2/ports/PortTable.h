#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace pelmora::lv2
{
enum class PortRole
{
    audioOutput, // one channel of an output bus
    events,      // atom input: the host's transport (time:Position) and MIDI, which is ignored
    parameter,   // control input: one of the plug-in's parameters, in its own units
    enabled      // control input: the host's on/off switch (lv2:enabled)
};

struct Port
{
    PortRole role;
    juce::String symbol; // hosts save values and connections by it: never renamed
    juce::String name;
    int parameter = -1; // a parameter's position in parameterTable()
    int bus = -1;       // an audio output's bus in PluginPorts::buses
    int channel = -1;   // its channel in that bus: 0 left, 1 right
};

// A stereo output bus; its ports are audio outputs that name it.
struct OutputBus
{
    juce::String symbol;
    juce::String name;
};

// One plug-in of the bundle as LV2 hosts see it. Hosts keep automation and
// connections by port index and symbol, so a published port keeps both: ports
// added later (more output buses, a MIDI output) go after the last one.
struct PluginPorts
{
    juce::String uri;
    juce::String name;
    std::vector<OutputBus> buses; // the first is the main output
    std::vector<Port> ports;      // in index order

    int indexOf (PortRole role) const;         // the first port of the role, or -1
    int parameterPort (int parameter) const;   // the control port of a parameter, or -1
    std::vector<int> audioOutputPorts() const; // bus by bus, channel by channel
};

// TWK Pelmora, the bundle's one plug-in: the stereo output, the transport input,
// the 24 parameters in the host's order and the host's on/off switch.
const PluginPorts& pelmoraPorts();

// Every plug-in of the bundle, in the order lv2_descriptor() lists them.
const std::vector<const PluginPorts*>& bundlePlugins();

// The UI's URI for a plug-in.
juce::String uiUri (const PluginPorts& plugin);

// The key the saved state block is stored under.
juce::String stateKey (const PluginPorts& plugin);
} // namespace pelmora::lv2
