#pragma once

#include "PortTable.h"

namespace pelmora::lv2
{
// What the bundle says of itself besides its ports.
struct BundleIdentity
{
    juce::String binary;  // the module's file name in the bundle
    juce::String version; // "1.1.0": LV2's minor and micro version are its second and third numbers
    juce::String maker;
    juce::String makerHomepage;
};

// The bundle's Turtle files, as hosts read them before loading the module.
struct TurtleFiles
{
    juce::String manifest; // manifest.ttl: the plug-ins and UIs, their binary and where the rest is
    juce::String plugins;  // dsp.ttl: each plug-in with its ports
    juce::String uis;      // ui.ttl: what each UI needs of the host
};

TurtleFiles turtleFor (const std::vector<const PluginPorts*>& plugins, const BundleIdentity& identity);

// A number as Turtle reads it back to the same float: the shortest text that does.
juce::String turtleNumber (float value);
} // namespace pelmora::lv2
