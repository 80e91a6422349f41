// The bundle's Turtle, read with lilv as LV2 hosts read it, against the processor's
// own parameters (those the VST3 offers): a control input port for each, by its ID,
// with its name, range, default, kind and unit, and the ports where hosts keep them.
#include "processor/Processor.h"

#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/port-props/port-props.h>
#include <lv2/units/units.h>

#include <memory>

namespace
{
class Bundle
{
public:
    Bundle() : world (lilv_world_new())
    {
        const auto folder = juce::File (PELMORA_LV2_BUNDLE).getFullPathName() + "/";
        LilvNode* bundle = lilv_new_file_uri (world, nullptr, folder.toRawUTF8());
        lilv_world_load_bundle (world, bundle);
        const auto* plugins = lilv_world_get_all_plugins (world);
        LILV_FOREACH (plugins, i, plugins)
        if (lilv_node_equals (lilv_plugin_get_bundle_uri (lilv_plugins_get (plugins, i)), bundle))
            plugin = lilv_plugins_get (plugins, i);
        lilv_node_free (bundle);
    }

    ~Bundle()
    {
        for (auto* node : nodes)
            lilv_node_free (node);
        lilv_world_free (world);
    }

    const LilvNode* uri (const char* text)
    {
        nodes.push_back (lilv_new_uri (world, text));
        return nodes.back();
    }

    const LilvPort* port (const juce::String& symbol)
    {
        nodes.push_back (lilv_new_string (world, symbol.toRawUTF8()));
        return lilv_plugin_get_port_by_symbol (plugin, nodes.back());
    }

    bool has (const LilvPort* p, const char* property) { return lilv_port_has_property (plugin, p, uri (property)); }

    juce::String unit (const LilvPort* p)
    {
        LilvNodes* units = lilv_port_get_value (plugin, p, uri (LV2_UNITS__unit));
        const juce::String found = units != nullptr && lilv_nodes_size (units) > 0
            ? lilv_node_as_uri (lilv_nodes_get_first (units))
            : "";
        lilv_nodes_free (units);
        return found;
    }

    // The scale points' labels by their values.
    std::map<int, juce::String> scalePoints (const LilvPort* p)
    {
        std::map<int, juce::String> labels;
        LilvScalePoints* points = lilv_port_get_scale_points (plugin, p);
        LILV_FOREACH (scale_points, i, points)
        {
            const auto* point = lilv_scale_points_get (points, i);
            labels[(int) lilv_node_as_float (lilv_scale_point_get_value (point))] = lilv_node_as_string (lilv_scale_point_get_label (point));
        }
        lilv_scale_points_free (points);
        return labels;
    }

    LilvWorld* world;
    const LilvPlugin* plugin = nullptr;

private:
    std::vector<LilvNode*> nodes;
};

// LV2's unit for a number by how the plug-in writes its values ("-4.0 dB").
juce::String unitOf (const juce::RangedAudioParameter& parameter)
{
    const auto text = parameter.getText (0.5f, 100);
    if (text.endsWith (" dB"))
        return LV2_UNITS__db;
    if (text.endsWith (" %"))
        return LV2_UNITS__pc;
    if (text.endsWith (" BPM"))
        return LV2_UNITS__bpm;
    return {};
}
} // namespace

TEST (Lv2Turtle, DescribesEachOfTheProcessorsParametersAsAControlPort)
{
    Bundle bundle;
    ASSERT_NE (bundle.plugin, nullptr);
    const pelmora::Processor processor;

    int controlInputs = 0;
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (bundle.plugin); ++i)
    {
        const auto* port = lilv_plugin_get_port_by_index (bundle.plugin, i);
        if (lilv_port_is_a (bundle.plugin, port, bundle.uri (LV2_CORE__ControlPort))
            && lilv_port_is_a (bundle.plugin, port, bundle.uri (LV2_CORE__InputPort))
            && ! lilv_port_has_property (bundle.plugin, port, bundle.uri (LV2_PORT_PROPS__notOnGUI)))
            ++controlInputs;
    }
    EXPECT_EQ (controlInputs, processor.getParameters().size()) << "a control port for each parameter, and none else for the user";

    for (auto* base : processor.getParameters())
    {
        const auto& parameter = dynamic_cast<const juce::RangedAudioParameter&> (*base);
        const auto& id = parameter.paramID;
        const auto* port = bundle.port (id);
        ASSERT_NE (port, nullptr) << "no control port for " << id;

        LilvNode* name = lilv_port_get_name (bundle.plugin, port);
        EXPECT_EQ (juce::String (lilv_node_as_string (name)), parameter.getName (100)) << id;
        lilv_node_free (name);

        LilvNode *defaultValue = nullptr, *minimum = nullptr, *maximum = nullptr;
        lilv_port_get_range (bundle.plugin, port, &defaultValue, &minimum, &maximum);
        ASSERT_TRUE (defaultValue != nullptr && minimum != nullptr && maximum != nullptr) << id;
        const auto& range = parameter.getNormalisableRange();
        EXPECT_EQ (lilv_node_as_float (minimum), range.start) << id;
        EXPECT_EQ (lilv_node_as_float (maximum), range.end) << id;
        EXPECT_EQ (lilv_node_as_float (defaultValue), parameter.convertFrom0to1 (parameter.getDefaultValue())) << id;
        for (auto* node : { defaultValue, minimum, maximum })
            lilv_node_free (node);

        const bool toggle = dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr;
        const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter);
        EXPECT_EQ (bundle.has (port, LV2_CORE__toggled), toggle) << id;
        EXPECT_EQ (bundle.has (port, LV2_CORE__enumeration), choice != nullptr) << id;
        EXPECT_EQ (bundle.has (port, LV2_CORE__integer), choice != nullptr || (! toggle && range.interval == 1.0f)) << id;

        // the VST3's texts for the choices (one may end in a space that Ardour 7 needs
        // to tell it from a longer one that begins with it)
        std::map<int, juce::String> labels, shown;
        if (choice != nullptr)
            for (int c = 0; c < choice->choices.size(); ++c)
                labels[c] = choice->choices[c];
        for (const auto& [value, label] : bundle.scalePoints (port))
            shown[value] = label.trimEnd();
        EXPECT_EQ (shown, labels) << id;

        EXPECT_EQ (bundle.unit (port), choice == nullptr && ! toggle ? unitOf (parameter) : juce::String()) << id;
    }
}

// Hosts keep automation by port index and connections by symbol: the ports a saved
// session knows stay where they are.
TEST (Lv2Turtle, KeepsThePortsWhereSessionsKnowThem)
{
    Bundle bundle;
    ASSERT_NE (bundle.plugin, nullptr);

    juce::StringArray expected { "audio_out_1", "audio_out_2", "in" };
    for (const auto* id : pelmora::ids::all)
        expected.add (id);
    expected.add ("enabled");

    ASSERT_GE ((int) lilv_plugin_get_num_ports (bundle.plugin), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (juce::String (lilv_node_as_string (lilv_port_get_symbol (bundle.plugin, lilv_plugin_get_port_by_index (bundle.plugin, (uint32_t) i)))),
                   expected[i])
            << "port " << i;

    EXPECT_EQ (juce::String (lilv_node_as_uri (lilv_plugin_get_uri (bundle.plugin))), PELMORA_LV2_URI);
}
