// The VST3's part buses as a host sees them through JUCE's VST3 hosting: one
// table of layouts over the measured grooves, with a level and the volume moved
// halfway. The main output with no bus active is the groove's render to the bit,
// each active bus carries its part alone, and buses and main add up to the mix.
#include "Grooves.h"
#include "PartBusRender.h"
#include "TestBundles.h"
#include "core/ParameterTable.h"
#include "core/ParameterValues.h"
#include "hosting/HostedPlugin.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelmora
{
namespace
{

constexpr int blockSize = 512;
constexpr int numBlocks = 240;
constexpr float kneeOfTheLimiter = 0.9f;

// The plain values of the groove's settings and mix, as the parameters hold them.
ParameterValues heldValues (const GrooveSettings& s, const GrooveMix& m)
{
    auto values = defaultValues();
    auto set = [&] (const char* id, float plain) {
        const int i = parameterIndex (id);
        values[(size_t) i] = parameterTable()[(size_t) i].held (plain);
    };
    for (int p = 0; p < numParts; ++p)
    {
        set (ids::partOn[p], s.partOn[(size_t) p] ? 1.0f : 0.0f);
        set (ids::partSound[p], (float) s.sound[(size_t) p]);
        set (ids::partPattern[p], (float) s.pattern[(size_t) p]);
        set (ids::partLevel[p], m.levelDb[(size_t) p]);
    }
    set (ids::chords, (float) s.chords);
    set (ids::key, (float) s.key);
    set (ids::bars, s.bars == 1 ? 0.0f : s.bars == 2 ? 1.0f
                                                     : 2.0f);
    set (ids::swing, s.swing * 100.0f);
    set (ids::space, m.space * 100.0f);
    set (ids::volume, m.volumeDb);
    return values;
}

void sendValues (juce::AudioPluginInstance& plugin, const ParameterValues& values)
{
    const auto& table = parameterTable();
    const auto& hosted = plugin.getParameters();
    for (size_t i = 0; i < table.size(); ++i)
        hosted[(int) i]->setValue (table[i].range.convertTo0to1 (values[i]));
}

struct HostedRender
{
    grooves::BusRender out;
    bool loaded = false;
};

HostedRender renderHosted (const grooves::BusCase& c, const ParameterValues& values, const ParameterValues& moved)
{
    HostedRender result;
    juce::String error;
    auto plugin = hosting::loadVst3 (test::vst3BundlePath(), grooves::sampleRate, blockSize, error);
    EXPECT_NE (plugin, nullptr) << error;
    if (plugin == nullptr)
        return result;

    plugin->releaseResources();
    auto layout = plugin->getBusesLayout();
    EXPECT_EQ (layout.outputBuses.size(), 1 + numPartBuses);
    layout.outputBuses.getReference (0) = c.layout.monoMain ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    for (int bus = 0; bus < numPartBuses; ++bus)
        layout.outputBuses.getReference (1 + bus) = c.layout.active[(size_t) bus] ? juce::AudioChannelSet::stereo()
                                                                                  : juce::AudioChannelSet::disabled();
    EXPECT_TRUE (plugin->setBusesLayout (layout)) << c.layout.name;
    EXPECT_EQ (plugin->getBusesLayout(), layout);

    hosting::ControlledPlayHead head;
    plugin->setPlayHead (&head);
    juce::AudioBuffer<float> buffer (plugin->getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;

    // The values reach the plug-in with a block; a prepare after it starts the mix from them.
    sendValues (*plugin, values);
    head.set (false, grooves::bpm, 0.0);
    plugin->prepareToPlay (grooves::sampleRate, blockSize);
    for (int block = 0; block < 2; ++block)
        plugin->processBlock (buffer, midi);
    plugin->releaseResources();
    plugin->prepareToPlay (grooves::sampleRate, blockSize);

    auto& out = result.out;
    const auto total = (size_t) numBlocks * blockSize;
    for (auto& side : out.main)
        side.assign (total, 0.0f);
    for (int bus = 0; bus < numPartBuses; ++bus)
        if (c.layout.active[(size_t) bus])
            for (auto& side : out.buses[(size_t) bus])
                side.assign (total, 0.0f);

    for (int block = 0; block < numBlocks; ++block)
    {
        if (block == numBlocks / 2)
            sendValues (*plugin, moved);
        head.set (true, grooves::bpm, grooves::positionOfBlock (block, blockSize));
        buffer.clear();
        plugin->processBlock (buffer, midi);

        const auto offset = (size_t) block * blockSize;
        const int mainChannels = c.layout.monoMain ? 1 : 2;
        for (int side = 0; side < 2; ++side)
            std::copy_n (buffer.getReadPointer (std::min (side, mainChannels - 1)), blockSize, out.main[(size_t) side].data() + offset);
        for (int bus = 0; bus < numPartBuses; ++bus)
        {
            if (! c.layout.active[(size_t) bus])
                continue;
            const int first = plugin->getChannelIndexInProcessBlockBuffer (false, 1 + bus, 0);
            for (int side = 0; side < 2; ++side)
                std::copy_n (buffer.getReadPointer (first + side), blockSize, out.buses[(size_t) bus][(size_t) side].data() + offset);
        }
    }
    plugin->releaseResources();
    result.loaded = true;
    return result;
}

class HostedPartBuses : public testing::TestWithParam<grooves::BusCase>
{};

TEST_P (HostedPartBuses, MainAndBusesCarryWhatTheEngineRenders)
{
    const auto& c = GetParam();
    const auto values = heldValues (c.groove.settings, c.groove.mix);
    const auto settings = grooveSettingsOf (values);
    const auto mix = grooveMixOf (values);

    auto change = grooves::levelAndVolumeMove (mix, numBlocks);
    const auto moved = heldValues (settings, change.changed);
    change.changed = grooveMixOf (moved);

    const auto hosted = renderHosted (c, values, moved);
    ASSERT_TRUE (hosted.loaded);
    const auto whole = grooves::renderWithBuses (settings, mix, change, grooves::noBuses(), numBlocks, blockSize);
    const auto split = grooves::renderWithBuses (settings, mix, change, c.layout.active, numBlocks, blockSize);

    // The main output: with no bus active exactly today's render; a mono main is
    // the mean of what is left of the stereo mix.
    for (size_t side = 0; side < 2; ++side)
        for (size_t i = 0; i < split.main[side].size(); ++i)
        {
            const float expected = c.layout.monoMain ? (split.main[0][i] + split.main[1][i]) * 0.5f : split.main[side][i];
            ASSERT_EQ (hosted.out.main[side][i], expected) << "main, side " << side << ", sample " << i;
            ASSERT_LE (std::abs (hosted.out.main[side][i]), 1.0f);
        }
    if (! c.layout.monoMain)
    {
        bool anyActive = false;
        for (bool a : c.layout.active)
            anyActive = anyActive || a;
        if (! anyActive)
        {
            EXPECT_EQ (hosted.out.main, whole.main);
        }
    }

    // Each active bus: its part alone, and the buses with the main output add up
    // to the mix where the limiter is transparent.
    for (int bus = 0; bus < numPartBuses; ++bus)
    {
        if (! c.layout.active[(size_t) bus])
            continue;
        const auto alone = grooves::renderedAlone (settings, mix, change, bus, numBlocks, blockSize);
        EXPECT_EQ (grooves::firstMismatch (hosted.out.buses[(size_t) bus], alone, bus == spaceBus ? 1.0e-6f : 0.0f), "")
            << partBusNames[bus];
    }
    if (c.layout.monoMain)
        return;
    for (size_t side = 0; side < 2; ++side)
        for (size_t i = 0; i < whole.main[side].size(); ++i)
        {
            if (std::abs (whole.main[side][i]) >= kneeOfTheLimiter)
                continue;
            float sum = hosted.out.main[side][i];
            for (int bus = 0; bus < numPartBuses; ++bus)
                if (c.layout.active[(size_t) bus])
                    sum += hosted.out.buses[(size_t) bus][side][i];
            ASSERT_NEAR (sum, whole.main[side][i], 1.0e-6f) << "side " << side << ", sample " << i;
        }
}

INSTANTIATE_TEST_SUITE_P (Layouts, HostedPartBuses, testing::ValuesIn (grooves::checkedBusCases()), [] (const auto& testCase) {
    return testCase.param.groove.name + std::string (testCase.param.layout.name);
});

// What the plug-in must refuse: a part bus of three channels, an input bus.
TEST (HostedPartBusLayouts, AThreeChannelBusAndAnInputBusAreRefused)
{
    juce::String error;
    auto plugin = hosting::loadVst3 (test::vst3BundlePath(), grooves::sampleRate, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->releaseResources();
    const auto initial = plugin->getBusesLayout();

    auto threeChannels = initial;
    threeChannels.outputBuses.getReference (1) = juce::AudioChannelSet::createLCR();
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (threeChannels));
    EXPECT_FALSE (plugin->setBusesLayout (threeChannels));

    auto withInput = initial;
    withInput.inputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (withInput));

    EXPECT_EQ (plugin->getBusesLayout(), initial) << "a refused layout changes nothing";
    EXPECT_EQ (plugin->getBusCount (true), 0);
}
} // namespace
} // namespace pelmora
