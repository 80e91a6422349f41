#include "core/Names.h"
#include "core/ParameterTable.h"
#include "GestureRecorder.h"
#include "ParameterAccess.h"
#include "processor/Processor.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
juce::RangedAudioParameter& parameter (Processor& p, const char* id)
{
    auto* param = p.parameters.getParameter (id);
    EXPECT_NE (param, nullptr) << id;
    return *param;
}

} // namespace

using test::setPlain;

TEST (Parameters, TheHostSeesTheTwentyFourInCreationOrder)
{
    Processor p;
    const auto& params = p.getParameters();
    ASSERT_EQ (params.size(), ids::numParameters);

    const char* names[] = { "Kick on", "Kick sound", "Kick rhythm", "Kick level",
                            "Clap on", "Clap sound", "Clap rhythm", "Clap level",
                            "Hats on", "Hats sound", "Hats rhythm", "Hats level",
                            "Stabs on", "Stabs sound", "Stabs rhythm", "Stabs level",
                            "Chords", "Key", "Bars", "Swing", "Space", "Tempo", "Lights", "Volume" };
    for (int i = 0; i < ids::numParameters; ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), ids::all[i]);
        EXPECT_EQ (ranged->getName (100), names[i]);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_EQ (ranged->getLabel(), "");
    }
}

TEST (Parameters, DefaultsAndRanges)
{
    struct Case
    {
        const char* id;
        float start, end, step, defaultValue;
    };
    const Case cases[] = {
        { ids::kickLevel, -36.0f, 6.0f, 0.1f, 0.0f },
        { ids::clapLevel, -36.0f, 6.0f, 0.1f, -4.0f },
        { ids::hatsLevel, -36.0f, 6.0f, 0.1f, -6.0f },
        { ids::stabLevel, -36.0f, 6.0f, 0.1f, -3.0f },
        { ids::swing, 0.0f, 100.0f, 1.0f, 15.0f },
        { ids::space, 0.0f, 100.0f, 1.0f, 25.0f },
        { ids::bpm, 80.0f, 160.0f, 1.0f, 124.0f },
        { ids::volume, -24.0f, 6.0f, 0.1f, -4.0f },
        { ids::kickSound, 0.0f, 7.0f, 1.0f, 0.0f },
        { ids::clapSound, 0.0f, 3.0f, 1.0f, 0.0f },
        { ids::stabSound, 0.0f, 7.0f, 1.0f, 2.0f },
        { ids::stabPattern, 0.0f, 5.0f, 1.0f, 0.0f },
        { ids::hatsPattern, 0.0f, 3.0f, 1.0f, 0.0f },
        { ids::chords, 0.0f, 5.0f, 1.0f, 0.0f },
        { ids::key, 0.0f, 11.0f, 1.0f, 9.0f },
        { ids::bars, 0.0f, 2.0f, 1.0f, 2.0f },
        { ids::lights, 0.0f, 1.0f, 1.0f, 0.0f },
        { ids::kickOn, 0.0f, 1.0f, 1.0f, 1.0f },
    };

    Processor p;
    for (const auto& c : cases)
    {
        auto& param = parameter (p, c.id);
        const auto& range = param.getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, c.start) << c.id;
        EXPECT_FLOAT_EQ (range.end, c.end) << c.id;
        EXPECT_FLOAT_EQ (range.interval, c.step) << c.id;
        EXPECT_FLOAT_EQ (param.convertFrom0to1 (param.getDefaultValue()), c.defaultValue) << c.id;
        EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue (c.id)->load(), c.defaultValue) << c.id;
    }
}

TEST (Parameters, ValueTexts)
{
    struct Case
    {
        const char* id;
        float plain;
        const char* text;
    };
    const Case cases[] = {
        { ids::kickLevel, -36.0f, "-36.0 dB" },
        { ids::volume, 6.0f, "6.0 dB" },
        { ids::volume, -4.0f, "-4.0 dB" },
        { ids::bpm, 80.0f, "80 BPM" },
        { ids::swing, 15.0f, "15 %" },
        { ids::space, 100.0f, "100 %" },
        { ids::key, 9.0f, "A" },
        { ids::kickSound, 7.0f, "Lo-Fi Box" },
        { ids::stabPattern, 5.0f, "Call & answer" },
        { ids::lights, 1.0f, "Calm" },
        { ids::bars, 0.0f, "1" },
    };

    Processor p;
    for (const auto& c : cases)
    {
        auto& param = parameter (p, c.id);
        EXPECT_EQ (param.getText (param.convertTo0to1 (c.plain), 100), c.text) << c.id;
    }

    auto& volume = parameter (p, ids::volume);
    EXPECT_FLOAT_EQ (volume.convertFrom0to1 (volume.getValueForText ("-4.0 dB")), -4.0f);
    EXPECT_FLOAT_EQ (volume.convertFrom0to1 (volume.getValueForText ("-4")), -4.0f);
}

TEST (Parameters, FreshReadersGiveTheDefaultRecords)
{
    Processor p;
    const GrooveSettings defaults;
    const auto s = p.currentSettings();
    EXPECT_TRUE (s == defaults);
    EXPECT_EQ (s.levelDb, defaults.levelDb);

    const GrooveMix defaultMix;
    const auto m = p.currentMix();
    EXPECT_EQ (m.levelDb, defaultMix.levelDb);
    EXPECT_FLOAT_EQ (m.space, 0.25f);
    EXPECT_FLOAT_EQ (m.volumeDb, -4.0f);
}

TEST (Parameters, ReadersConvertPlainValues)
{
    Processor p;
    for (const auto& [index, bars] : { std::pair { 0.0f, 1 }, std::pair { 1.0f, 2 }, std::pair { 2.0f, 4 } })
    {
        setPlain (p, ids::bars, index);
        EXPECT_EQ (p.currentSettings().bars, bars);
    }

    setPlain (p, ids::swing, 100.0f);
    setPlain (p, ids::space, 0.0f);
    setPlain (p, ids::hatsOn, 0.0f);
    setPlain (p, ids::stabSound, 6.0f);
    setPlain (p, ids::clapPattern, 3.0f);
    setPlain (p, ids::key, 4.0f);
    setPlain (p, ids::chords, 5.0f);
    setPlain (p, ids::stabLevel, -12.5f);
    setPlain (p, ids::volume, 6.0f);

    const auto s = p.currentSettings();
    EXPECT_FLOAT_EQ (s.swing, 1.0f);
    EXPECT_FALSE (s.partOn[2]);
    EXPECT_EQ (s.sound[3], 6);
    EXPECT_EQ (s.pattern[1], 3);
    EXPECT_EQ (s.key, 4);
    EXPECT_EQ (s.chords, 5);
    EXPECT_FLOAT_EQ (s.levelDb[3], -12.5f);

    const auto m = p.currentMix();
    EXPECT_FLOAT_EQ (m.space, 0.0f);
    EXPECT_FLOAT_EQ (m.levelDb[3], -12.5f);
    EXPECT_FLOAT_EQ (m.volumeDb, 6.0f);
}

TEST (Parameters, NameLists)
{
    EXPECT_EQ (partNames().size(), 4);
    EXPECT_EQ (soundNames (0).size(), 8);
    EXPECT_EQ (soundNames (1).size(), 4);
    EXPECT_EQ (soundNames (2).size(), 4);
    EXPECT_EQ (soundNames (7), soundNames (3));
    EXPECT_EQ (soundNames (-1)[7], "Vocal");
    EXPECT_EQ (rhythmNames (3).size(), 6);
    EXPECT_EQ (rhythmNames (1)[1], "2 & 4 + ghosts");
    EXPECT_EQ (progressionNames().size(), 6);
    EXPECT_EQ (keyNames().size(), 12);
    EXPECT_EQ (barChoices().joinIntoString (","), "1,2,4");
    EXPECT_EQ (lightChoices().joinIntoString (","), "Full,Calm");
}

TEST (Parameters, RandomiseSendsNineCompleteGesturesInOrderAndLeavesTheRestAlone)
{
    Processor p;
    setPlain (p, ids::kickOn, 0.0f);
    setPlain (p, ids::kickLevel, -10.0f);
    const auto before = p.currentSettings();
    const auto mixBefore = p.currentMix();

    test::GestureRecorder recorder (p);
    juce::Random random (1234);
    p.randomise (random);

    const char* order[] = { ids::kickSound, ids::kickPattern, ids::clapSound, ids::clapPattern, ids::hatsSound,
                            ids::hatsPattern, ids::stabSound, ids::stabPattern, ids::chords };
    const auto gestures = recorder.gestures();
    ASSERT_EQ (gestures.size(), 18);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (gestures[2 * i], juce::String ("begin ") + order[i]);
        EXPECT_EQ (gestures[2 * i + 1], juce::String ("end ") + order[i]);
    }

    juce::Random same (1234);
    const auto after = p.currentSettings();
    for (int part = 0; part < 4; ++part)
    {
        EXPECT_EQ (after.sound[(size_t) part], same.nextInt (soundNames (part).size()));
        EXPECT_EQ (after.pattern[(size_t) part], same.nextInt (rhythmNames (part).size()));
    }
    EXPECT_EQ (after.chords, same.nextInt (6));

    EXPECT_EQ (after.partOn, before.partOn);
    EXPECT_EQ (after.key, before.key);
    EXPECT_EQ (after.bars, before.bars);
    EXPECT_FLOAT_EQ (after.swing, before.swing);
    EXPECT_EQ (p.currentMix().levelDb, mixBefore.levelDb);
}
} // namespace pelmora

namespace pelmora
{
// The table headless code reads values with holds them as the parameter objects do:
// the same names, defaults, held values and texts for any plain value a host, a
// state or a command line could give.
TEST (Parameters, TheTableHoldsAndShowsValuesAsTheParameterObjectsDo)
{
    Processor p;
    const auto& table = parameterTable();
    ASSERT_EQ ((int) table.size(), ids::numParameters);

    juce::Random random (7);
    for (int i = 0; i < ids::numParameters; ++i)
    {
        const auto& spec = table[(size_t) i];
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), spec.id);
        EXPECT_EQ (ranged->getName (100), spec.name);
        EXPECT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), spec.defaultValue) << spec.id;

        std::vector<float> plains { -1000.0f, -36.05f, -0.5f, 0.0f, 0.49f, 0.5f, 0.51f, 1.0f, 1.5f, 2.5f, 6.5f,
                                    7.5f, 11.49f, 15.5f, 33.4f, 99.5f, 124.5f, 1.0e30f };
        for (int k = 0; k < 200; ++k)
            plains.push_back (spec.range.start - 2.0f + random.nextFloat() * (spec.range.end - spec.range.start + 4.0f));

        for (const float plain : plains)
        {
            const float normalised = ranged->convertTo0to1 (plain);
            const float held = ranged->convertFrom0to1 (normalised);
            EXPECT_EQ (spec.held (plain), held) << spec.id << " given " << plain;
            EXPECT_EQ (spec.textOf (held), ranged->getText (normalised, 64)) << spec.id << " given " << plain;
        }
    }
}
} // namespace pelmora
