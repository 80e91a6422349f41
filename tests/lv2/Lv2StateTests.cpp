// The LV2 plug-in's state as hosts save and restore it with a session: the same
// block as the VST3's, under the key the first LV2 build used, so its sessions open;
// what the control ports and the state hold agrees after a reload.
#include "Lv2TestSupport.h"

#include "processor/Processor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using pelmora::hosting::Lv2Host;
using pelmora::test::loadLv2;
using pelmora::test::play;
using pelmora::test::stateBlockIn;
using pelmora::test::valuesIn;

const std::vector<std::pair<const char*, float>> changed = {
    { "pm_key", 3.0f },
    { "pm_kick_sound", 5.0f },
    { "pm_volume", -10.5f },
    { "pm_bars", 1.0f },
    { "pm_stab_on", 0.0f },
    { "pm_swing", 40.0f },
    { "pm_hats_pattern", 2.0f },
    { "pm_chords", 4.0f },
};

void setControls (Lv2Host& host, const std::vector<std::pair<const char*, float>>& values)
{
    for (const auto& [symbol, value] : values)
        host.setControl (symbol, value);
}

// The VST3's state block for the same values: the plug-in's own processor, set as a host sets it.
juce::MemoryBlock vst3Block (const std::vector<std::pair<const char*, float>>& values)
{
    pelmora::Processor processor;
    for (const auto& [id, value] : values)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// A fresh instance given the values through its ports: what the restored ones must play.
std::vector<float> playedWith (const std::vector<std::pair<const char*, float>>& values)
{
    auto host = loadLv2();
    if (host == nullptr)
        return {};
    setControls (*host, values);
    const auto played = play (*host, 60);
    EXPECT_GT (*std::max_element (played.begin(), played.end()), 0.1f) << "the groove played";
    return played;
}

// What a host saves of an instance given the values through its ports and played a little.
std::string savedWith (const std::vector<std::pair<const char*, float>>& values)
{
    auto host = loadLv2();
    if (host == nullptr)
        return {};
    setControls (*host, values);
    play (*host, 4);
    return host->saveState();
}
} // namespace

TEST (Lv2State, ReopenedAsASessionTheValuesTheirPortsAndTheSoundComeBack)
{
    const auto saved = savedWith (changed);
    const auto block = stateBlockIn (saved);
    EXPECT_EQ (block, vst3Block (changed)) << "the VST3's block";
    const auto values = valuesIn (block);
    for (const auto& [symbol, value] : changed)
        EXPECT_EQ (values.at (symbol), value) << symbol << ": the state and the port agree";

    auto reopened = loadLv2();
    ASSERT_NE (reopened, nullptr);
    ASSERT_TRUE (reopened->restoreState (saved));
    for (const auto& [symbol, value] : changed)
        EXPECT_EQ (reopened->control (symbol), value) << symbol;
    EXPECT_EQ (play (*reopened, 60), playedWith (changed));
    EXPECT_EQ (stateBlockIn (reopened->saveState()), block) << "saved again, the same";
}

// A host that restores the plug-in's state but keeps its own port values (the ports
// of a session saved by the first LV2 build were others): the state holds until
// the host changes a port.
TEST (Lv2State, RestoredWithoutItsPortValuesTheStateHoldsUntilTheHostChangesAPort)
{
    const auto saved = savedWith (changed);
    auto reopened = loadLv2();
    ASSERT_NE (reopened, nullptr);
    ASSERT_TRUE (reopened->restoreState (saved, false));
    EXPECT_EQ (reopened->control ("pm_key"), 9.0f) << "the host kept its port values";
    EXPECT_EQ (play (*reopened, 60), playedWith (changed));

    reopened->setControl ("pm_key", 7.0f);
    reopened->run (512);
    EXPECT_EQ (valuesIn (stateBlockIn (reopened->saveState())).at ("pm_key"), 7.0);
}

TEST (Lv2State, ASessionSavedByTheFirstLv2BuildOpens)
{
    // as JUCE's LV2 client wrote it: its own ports, and the block as JUCE's base64 text
    const auto block = vst3Block (changed);
    const std::string session = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n"
                                "<urn:first-build-session>\n"
                                "\ta pset:Preset ;\n"
                                "\tlv2:appliesTo <" PELMORA_LV2_URI "> ;\n"
                                "\tlv2:port [ lv2:symbol \"enabled\" ; pset:value 1.0 ] ,\n"
                                "\t\t[ lv2:symbol \"freeWheeling\" ; pset:value 0.0 ] ;\n"
                                "\tstate:state [ <" PELMORA_LV2_URI ":StateString> \""
        + block.toBase64Encoding().toStdString() + "\" ] .\n";

    auto reopened = loadLv2();
    ASSERT_NE (reopened, nullptr);
    ASSERT_TRUE (reopened->restoreState (session));
    EXPECT_EQ (stateBlockIn (reopened->saveState()), block);
    EXPECT_EQ (play (*reopened, 60), playedWith (changed));
}

TEST (Lv2State, AStateThatIsNotOursChangesNothing)
{
    auto host = loadLv2();
    ASSERT_NE (host, nullptr);
    setControls (*host, changed);
    host->run (512);
    const auto before = stateBlockIn (host->saveState());

    juce::MemoryBlock otherRoot;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML ("<SomeOtherPlugin><PARAM id=\"pm_key\" value=\"1\"/></SomeOtherPlugin>"), otherRoot);
    for (const auto& text : { juce::String ("not a state"), otherRoot.toBase64Encoding(), juce::String() })
    {
        const std::string state = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                  "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                  "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                                  "<urn:other>\n\ta pset:Preset ;\n\tlv2:appliesTo <" PELMORA_LV2_URI "> ;\n"
                                  "\tstate:state [ <" PELMORA_LV2_URI ":StateString> \""
            + text.toStdString() + "\" ] .\n";
        host->restoreState (state, false);
        host->run (512);
        EXPECT_EQ (stateBlockIn (host->saveState()), before) << text;
    }
}
