// A host may hand a parameter NaN as its normalised value (JUCE's parameters keep it
// as their plain value); the processor then reads that parameter as its default and
// its output stays finite.
#include "processor/Processor.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pelmora
{
namespace
{
void expectSameReading (const Processor& a, const Processor& b, const char* id)
{
    const auto s = a.currentSettings(), d = b.currentSettings();
    EXPECT_TRUE (s == d) << id;
    EXPECT_EQ (s.bars, d.bars) << id;
    EXPECT_EQ (s.swing, d.swing) << id;

    const auto m = a.currentMix(), e = b.currentMix();
    for (size_t p = 0; p < 4; ++p)
    {
        EXPECT_EQ (m.levelDb[p], e.levelDb[p]) << id;
        EXPECT_EQ (s.levelDb[p], d.levelDb[p]) << id;
    }
    EXPECT_EQ (m.space, e.space) << id;
    EXPECT_EQ (m.volumeDb, e.volumeDb) << id;
}
} // namespace

TEST (NonFiniteParameterValues, ReadAsTheDefaultAndKeepTheOutputFinite)
{
    const Processor defaults;

    for (const auto* id : ids::all)
    {
        Processor processor;
        processor.prepareToPlay (48000.0, 256);
        processor.playState.previewOn = true;

        // What JUCE's VST3 wrapper does with a host's automation value.
        juce::AudioProcessorParameter& parameter = *processor.parameters.getParameter (id);
        parameter.setValue (std::numeric_limits<float>::quiet_NaN());
        expectSameReading (processor, defaults, id);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        int bad = 0;
        for (int block = 0; block < 40; ++block)
        {
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    bad += std::isfinite (buffer.getSample (c, i)) && std::abs (buffer.getSample (c, i)) <= 1.0f ? 0 : 1;
        }
        EXPECT_EQ (bad, 0) << id;
        EXPECT_TRUE (std::isfinite (processor.playState.bpm.load())) << id;
        EXPECT_TRUE (std::isfinite (processor.playState.positionBeats.load())) << id;
    }
}
} // namespace pelmora
