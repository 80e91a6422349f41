#include "PortTable.h"

#include "core/ParameterTable.h"

namespace pelmora::lv2
{
namespace
{
PluginPorts makePelmoraPorts()
{
    PluginPorts plugin;
    plugin.uri = PELMORA_LV2_URI;
    plugin.name = PELMORA_PRODUCT_NAME;
    plugin.buses.push_back ({ "out", "Output" });

    // The first three as the plug-in has always had them.
    plugin.ports.push_back ({ PortRole::audioOutput, "audio_out_1", "Left", -1, 0, 0 });
    plugin.ports.push_back ({ PortRole::audioOutput, "audio_out_2", "Right", -1, 0, 1 });
    plugin.ports.push_back ({ PortRole::events, "in", "Transport", -1, -1, -1 });

    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        plugin.ports.push_back ({ PortRole::parameter, table[i].id, table[i].name, (int) i, -1, -1 });

    plugin.ports.push_back ({ PortRole::enabled, "enabled", "Enabled", -1, -1, -1 });
    return plugin;
}
} // namespace

int PluginPorts::indexOf (PortRole role) const
{
    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i].role == role)
            return (int) i;
    return -1;
}

int PluginPorts::parameterPort (int parameter) const
{
    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i].role == PortRole::parameter && ports[i].parameter == parameter)
            return (int) i;
    return -1;
}

std::vector<int> PluginPorts::audioOutputPorts() const
{
    std::vector<int> indices;
    for (int bus = 0; bus < (int) buses.size(); ++bus)
        for (int channel = 0; channel < 2; ++channel)
            for (size_t i = 0; i < ports.size(); ++i)
                if (ports[i].role == PortRole::audioOutput && ports[i].bus == bus && ports[i].channel == channel)
                    indices.push_back ((int) i);
    return indices;
}

const PluginPorts& pelmoraPorts()
{
    static const auto plugin = makePelmoraPorts();
    return plugin;
}

const std::vector<const PluginPorts*>& bundlePlugins()
{
    static const std::vector<const PluginPorts*> plugins { &pelmoraPorts() };
    return plugins;
}

juce::String uiUri (const PluginPorts& plugin)
{
    return plugin.uri + ":UI";
}

juce::String stateKey (const PluginPorts& plugin)
{
    // the key the plug-in's first LV2 build stored its state under, so saved sessions open
    return plugin.uri + ":StateString";
}
} // namespace pelmora::lv2
