#include "Turtle.h"

#include "core/ParameterTable.h"

#include <charconv>
#include <cmath>

namespace pelmora::lv2
{
namespace
{
const char* const prefixes = "@prefix atom:   <http://lv2plug.in/ns/ext/atom#> .\n"
                             "@prefix bufs:   <http://lv2plug.in/ns/ext/buf-size#> .\n"
                             "@prefix doap:   <http://usefulinc.com/ns/doap#> .\n"
                             "@prefix foaf:   <http://xmlns.com/foaf/0.1/> .\n"
                             "@prefix lv2:    <http://lv2plug.in/ns/lv2core#> .\n"
                             "@prefix midi:   <http://lv2plug.in/ns/ext/midi#> .\n"
                             "@prefix opts:   <http://lv2plug.in/ns/ext/options#> .\n"
                             "@prefix pg:     <http://lv2plug.in/ns/ext/port-groups#> .\n"
                             "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                             "@prefix rdf:    <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                             "@prefix rdfs:   <http://www.w3.org/2000/01/rdf-schema#> .\n"
                             "@prefix state:  <http://lv2plug.in/ns/ext/state#> .\n"
                             "@prefix time:   <http://lv2plug.in/ns/ext/time#> .\n"
                             "@prefix ui:     <http://lv2plug.in/ns/extensions/ui#> .\n"
                             "@prefix units:  <http://lv2plug.in/ns/extensions/units#> .\n"
                             "@prefix urid:   <http://lv2plug.in/ns/ext/urid#> .\n\n";

const char* const instanceAccess = "<http://lv2plug.in/ns/ext/instance-access>";

juce::String quoted (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

juce::String iri (const juce::String& uri)
{
    return "<" + uri + ">";
}

juce::String busUri (const PluginPorts& plugin, const OutputBus& bus)
{
    return plugin.uri + "#" + bus.symbol;
}

juce::String unitOf (ParameterUnit unit)
{
    switch (unit)
    {
        case ParameterUnit::decibels: return "units:db";
        case ParameterUnit::percent: return "units:pc";
        case ParameterUnit::beatsPerMinute: return "units:bpm";
        case ParameterUnit::none: break;
    }
    return {};
}

// A choice's label as a host lists it among the others. Ardour 7 files the labels
// in a natural order that takes one ending in a number for the same as any other
// that begins with it ("2 & 4" and "2 & 4 + ghosts"), and lists only one of them:
// such a label gets a space at its end, which tells them apart and shows nothing.
juce::String scalePointLabel (const juce::StringArray& choices, int index)
{
    const auto& label = choices[index];
    if (label.isEmpty() || ! juce::CharacterFunctions::isDigit (label.getLastCharacter()))
        return label;
    for (int other = 0; other < choices.size(); ++other)
        if (other != index && choices[other].length() > label.length() && choices[other].startsWith (label))
            return label + " ";
    return label;
}

// The range, the default and what kind of control it is, as the parameter holds them.
juce::String parameterProperties (const ParameterSpec& spec)
{
    const auto& range = spec.range;
    juce::String t;
    t << "\t\tlv2:default " << turtleNumber (spec.defaultValue) << " ;\n"
      << "\t\tlv2:minimum " << turtleNumber (range.start) << " ;\n"
      << "\t\tlv2:maximum " << turtleNumber (range.end) << " ;\n";

    switch (spec.kind)
    {
        case ParameterKind::toggle:
            t << "\t\tlv2:portProperty lv2:toggled ;\n";
            break;

        case ParameterKind::choice:
            t << "\t\tlv2:portProperty lv2:integer , lv2:enumeration ;\n\t\tlv2:scalePoint";
            for (int i = 0; i < spec.choices.size(); ++i)
                t << (i == 0 ? " " : " ,\n\t\t\t") << "[ rdfs:label " << quoted (scalePointLabel (spec.choices, i)) << " ; rdf:value " << i << " ]";
            t << " ;\n";
            break;

        case ParameterKind::number:
            if (range.interval == 1.0f)
                t << "\t\tlv2:portProperty lv2:integer ;\n";
            else if (range.interval > 0.0f)
                t << "\t\tpprops:rangeSteps " << (juce::roundToInt ((range.end - range.start) / range.interval) + 1) << " ;\n";
            if (const auto unit = unitOf (spec.unit); unit.isNotEmpty())
                t << "\t\tunits:unit " << unit << " ;\n";
            break;
    }
    return t;
}

juce::String portDescription (const PluginPorts& plugin, int index)
{
    const auto& port = plugin.ports[(size_t) index];
    juce::String t;

    switch (port.role)
    {
        case PortRole::audioOutput: t << "\t\ta lv2:OutputPort , lv2:AudioPort ;\n"; break;
        case PortRole::events: t << "\t\ta lv2:InputPort , atom:AtomPort ;\n"; break;
        case PortRole::parameter:
        case PortRole::enabled: t << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"; break;
    }

    t << "\t\tlv2:index " << index << " ;\n"
      << "\t\tlv2:symbol " << quoted (port.symbol) << " ;\n"
      << "\t\tlv2:name " << quoted (port.name) << " ;\n";

    switch (port.role)
    {
        case PortRole::audioOutput:
            t << "\t\tpg:group " << iri (busUri (plugin, plugin.buses[(size_t) port.bus])) << " ;\n"
              << "\t\tlv2:designation " << (port.channel == 0 ? "pg:left" : "pg:right") << " ;\n";
            break;

        case PortRole::events:
            t << "\t\tatom:bufferType atom:Sequence ;\n"
              << "\t\tatom:supports time:Position , midi:MidiEvent ;\n"
              << "\t\tlv2:designation lv2:control ;\n";
            break;

        case PortRole::parameter:
            t << parameterProperties (parameterTable()[(size_t) port.parameter]);
            break;

        case PortRole::enabled:
            t << "\t\tlv2:designation lv2:enabled ;\n"
              << "\t\tlv2:default 1 ;\n\t\tlv2:minimum 0 ;\n\t\tlv2:maximum 1 ;\n"
              << "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprops:notOnGUI ;\n";
            break;
    }
    return t;
}

// "1.1.0" gives LV2's minor version 1 and micro version 0.
juce::String versionNumbers (const juce::String& version)
{
    const auto numbers = juce::StringArray::fromTokens (version, ".", {});
    return "\tlv2:minorVersion " + juce::String (numbers[1].getIntValue()) + " ;\n"
        + "\tlv2:microVersion " + juce::String (numbers[2].getIntValue()) + " ;\n";
}

juce::String pluginDescription (const PluginPorts& plugin, const BundleIdentity& identity)
{
    juce::String t;
    for (const auto& bus : plugin.buses)
        t << iri (busUri (plugin, bus)) << "\n"
          << "\ta pg:StereoGroup , pg:OutputGroup ;\n"
          << "\tlv2:symbol " << quoted (bus.symbol) << " ;\n"
          << "\tlv2:name " << quoted (bus.name) << " .\n\n";

    t << iri (plugin.uri) << "\n"
      << "\ta lv2:InstrumentPlugin , doap:Project ;\n"
      << "\tdoap:name " << quoted (plugin.name) << " ;\n"
      << "\tdoap:license <http://opensource.org/licenses/gpl-3.0> ;\n"
      << "\tdoap:maintainer [\n"
      << "\t\ta foaf:Person ;\n"
      << "\t\tfoaf:name " << quoted (identity.maker) << " ;\n"
      << "\t\tfoaf:homepage " << iri (identity.makerHomepage) << " ;\n"
      << "\t] ;\n"
      << "\tdoap:release [\n"
      << "\t\ta doap:Version ;\n"
      << "\t\tdoap:revision " << quoted (identity.version) << " ;\n"
      << "\t] ;\n"
      << versionNumbers (identity.version)
      << "\tlv2:requiredFeature urid:map ;\n"
      << "\tlv2:optionalFeature lv2:hardRTCapable , opts:options , bufs:boundedBlockLength ;\n"
      << "\topts:supportedOption bufs:maxBlockLength , bufs:nominalBlockLength ;\n"
      << "\tlv2:extensionData state:interface ;\n"
      << "\tui:ui " << iri (uiUri (plugin)) << " ;\n";
    if (! plugin.buses.empty())
        t << "\tpg:mainOutput " << iri (busUri (plugin, plugin.buses.front())) << " ;\n";

    t << "\tlv2:port";
    for (int i = 0; i < (int) plugin.ports.size(); ++i)
        t << (i == 0 ? " [\n" : " , [\n") << portDescription (plugin, i) << "\t]";
    t << " .\n";
    return t;
}

juce::String uiDescription (const PluginPorts& plugin)
{
    juce::String t;
    t << iri (uiUri (plugin)) << "\n"
      << "\tlv2:requiredFeature ui:idleInterface , ui:parent , " << instanceAccess << " ;\n"
      << "\tlv2:optionalFeature ui:noUserResize , ui:resize , ui:touch , urid:map , opts:options ;\n"
      << "\tlv2:extensionData ui:idleInterface ;\n"
      << "\topts:supportedOption ui:scaleFactor .\n";
    return t;
}
} // namespace

juce::String turtleNumber (float value)
{
    if (! std::isfinite (value))
        return "0";

    char text[32] {};
    const auto result = std::to_chars (text, text + sizeof (text) - 1, value);
    return juce::String (text, (size_t) (result.ptr - text));
}

TurtleFiles turtleFor (const std::vector<const PluginPorts*>& plugins, const BundleIdentity& identity)
{
    const auto binary = iri (identity.binary.replace (" ", "%20"));
    TurtleFiles files;

    files.manifest << "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
                   << "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                   << "@prefix ui:   <http://lv2plug.in/ns/extensions/ui#> .\n";
    files.plugins << prefixes;
    files.uis << prefixes;

    for (const auto* plugin : plugins)
    {
        files.manifest << "\n"
                       << iri (plugin->uri) << "\n"
                       << "\ta lv2:Plugin ;\n"
                       << "\tlv2:binary " << binary << " ;\n"
                       << "\trdfs:seeAlso <dsp.ttl> .\n\n"
                       << iri (uiUri (*plugin)) << "\n"
                       << "\ta ui:X11UI ;\n"
                       << "\tlv2:binary " << binary << " ;\n"
                       << "\trdfs:seeAlso <ui.ttl> .\n";
        files.plugins << pluginDescription (*plugin, identity) << "\n";
        files.uis << uiDescription (*plugin) << "\n";
    }
    return files;
}
} // namespace pelmora::lv2
