#include "export/ExportNaming.h"
#include "export/LoopRender.h"
#include "engine/GrooveEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelmora
{
namespace
{
// Plays `passes` loops from beat 0 in 512-sample blocks, as a host playing from the start would.
juce::AudioBuffer<float> playLive (const GrooveSettings& settings, const GrooveMix& mix, double bpm,
                                   double sampleRate, int loopSamples, int passes)
{
    GrooveEngine engine;
    engine.setMix (mix);
    engine.prepare (sampleRate, 512);
    engine.setSettings (settings);

    const int total = loopSamples * passes;
    juce::AudioBuffer<float> out (2, total);
    for (int offset = 0; offset < total; offset += 512)
        engine.render (out.getWritePointer (0, offset), out.getWritePointer (1, offset), std::min (512, total - offset),
                       offset * bpm / 60.0 / sampleRate, bpm, true);
    return out;
}

// Largest difference between `a` and samples [start, start + length) of `b`, over both channels.
float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int start, int length)
{
    float worst = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, start + i)));
    return worst;
}

float peak (const juce::AudioBuffer<float>& b)
{
    return std::max (b.getMagnitude (0, 0, b.getNumSamples()), b.getMagnitude (1, 0, b.getNumSamples()));
}

TEST (LoopRender, FourBarsAt124And48kHzAreExactly371613Frames)
{
    const auto loop = renderLoop (GrooveSettings(), GrooveMix(), 124.0, 48000.0);
    EXPECT_EQ (loop.getNumChannels(), 2);
    EXPECT_EQ (loop.getNumSamples(), 371613);
    EXPECT_GT (peak (loop), 0.05f) << "the default groove must sound";
}

TEST (LoopRender, LengthIsTheRoundedLoopDurationInSamples)
{
    struct Case
    {
        int bars;
        double bpm;
        double rate;
        int expected;
    };
    const Case cases[] = {
        { 1, 80.0, 44100.0, 132300 },  // 4 beats x 0.75 s x 44100
        { 2, 124.0, 44100.0, 170710 }, // 8 x 60 / 124 x 44100 = 170709.68
        { 1, 127.6, 96000.0, 180564 }, // 4 x 60 / 127.6 x 96000 = 180564.26
        { 3, 160.0, 22050.0, 132300 }, // 3 bars play as 4
    };

    for (const auto& c : cases)
    {
        GrooveSettings settings;
        settings.bars = c.bars;
        const auto loop = renderLoop (settings, GrooveMix(), c.bpm, c.rate);
        EXPECT_EQ (loop.getNumChannels(), 2);
        EXPECT_EQ (loop.getNumSamples(), c.expected) << c.bars << " bars at " << c.bpm << " BPM, " << c.rate << " Hz";
    }
}

TEST (LoopRender, AnUnusableTempoOrRateGivesAnEmptyStereoBuffer)
{
    for (const auto& [bpm, rate] : { std::pair { 0.0, 48000.0 }, { 124.0, 0.0 }, { -10.0, 48000.0 }, { std::nan (""), 48000.0 } })
    {
        const auto loop = renderLoop (GrooveSettings(), GrooveMix(), bpm, rate);
        EXPECT_EQ (loop.getNumChannels(), 2);
        EXPECT_EQ (loop.getNumSamples(), 0);
    }
}

// Looping the exported file must sound like letting the groove play on: the export is
// the second pass, and the third pass of a live render repeats it. The tails of the
// first pass (space, stab releases) are in the export's start, so it differs from a
// cold start. At 120 BPM and 48 kHz every note falls on a whole sample in every pass,
// so the passes can be compared sample for sample.
TEST (LoopRender, TheExportLoopsSeamlesslyLikeTheGroovePlayingOn)
{
    GrooveSettings settings;
    settings.pattern[3] = 4; // "Long chords": stab releases cross the loop end
    GrooveMix mix;
    mix.space = 1.0f;

    const double bpm = 120.0, rate = 48000.0;
    const auto exported = renderLoop (settings, mix, bpm, rate);
    const int length = exported.getNumSamples();
    ASSERT_EQ (length, 384000);

    const auto live = playLive (settings, mix, bpm, rate, length, 3);

    EXPECT_GT (peak (exported), 0.05f);
    EXPECT_EQ (maxDifference (exported, live, length, length), 0.0f) << "the export is the second pass";
    EXPECT_LT (maxDifference (exported, live, 2 * length, length), 1.0e-5f) << "the third pass repeats the export";

    const int head = (int) (0.25 * rate);
    EXPECT_GT (maxDifference (exported, live, 0, head), 1.0e-3f) << "the start of the export holds the tails of the loop's end";
}

// The export is the second pass of the groove playing on past it, at any tempo and
// rate: also where the pass's exact length has a fractional part of 0.75 or more, so
// that a note of the next pass lies within half a sample of the pass's end.
TEST (LoopRender, TheExportIsTheSecondPassOfTheGroovePlayingOnAtAnyTempoAndRate)
{
    struct Case
    {
        double bpm;
        double rate;
        int bars;
    };
    const Case cases[] = {
        { 124.0, 48000.0, 4 }, // 371612.90 samples
        { 124.0, 44100.0, 2 }, // 170709.68
        { 97.0, 48000.0, 1 },  // 118762.89
        { 131.0, 96000.0, 1 }, // 175877.86
        { 127.6, 96000.0, 1 }, // 180564.26: rounds down
        { 120.0, 48000.0, 2 }, // a whole number of samples
        { 83.0, 22050.0, 4 },  // 255036.14
        { 158.0, 88200.0, 2 }, // 267949.37
    };

    for (const auto& c : cases)
    {
        GrooveSettings settings;
        settings.bars = c.bars;
        GrooveMix mix;
        mix.space = 0.5f;

        const auto exported = renderLoop (settings, mix, c.bpm, c.rate);
        const int length = exported.getNumSamples();
        ASSERT_EQ (length, (int) std::llround (c.bars * 4 * 60.0 / c.bpm * c.rate));

        const auto live = playLive (settings, mix, c.bpm, c.rate, length, 3);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (exported.getSample (channel, i), live.getSample (channel, length + i))
                    << c.bpm << " BPM, " << c.rate << " Hz, " << c.bars << " bars: channel " << channel << ", frame " << i
                    << " of " << length;
    }
}

TEST (LoopRender, RendersAreBitIdenticalForIdenticalInput)
{
    GrooveSettings settings;
    settings.bars = 1;
    settings.sound = { 3, 1, 2, 5 };
    const auto a = renderLoop (settings, GrooveMix(), 137.0, 44100.0);
    const auto b = renderLoop (settings, GrooveMix(), 137.0, 44100.0);
    ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
    EXPECT_EQ (maxDifference (a, b, 0, a.getNumSamples()), 0.0f);
}

// A soloed part sounds even with its switch off, and nothing else leaks in: with the
// soloed part's level at the floor the export is silent. The mix's volume applies.
TEST (LoopRender, SoloingExportsOnlyThatPartWithTheCurrentMix)
{
    const double bpm = 160.0, rate = 22050.0;

    for (int part = 1; part <= 4; ++part)
    {
        GrooveSettings settings;
        settings.bars = 1;
        settings.partOn[(size_t) part - 1] = false;
        const auto solo = soloCopy (settings, part);

        GrooveMix mix;
        mix.space = 0.6f;
        const auto audible = renderLoop (solo, mix, bpm, rate);
        EXPECT_GT (peak (audible), 0.01f) << "part " << part;

        GrooveMix quieter = mix;
        quieter.volumeDb -= 12.0f;
        EXPECT_LT (peak (renderLoop (solo, quieter, bpm, rate)), 0.5f * peak (audible)) << "part " << part;

        GrooveMix muted = mix;
        muted.levelDb[(size_t) part - 1] = -60.0f;
        EXPECT_EQ (peak (renderLoop (solo, muted, bpm, rate)), 0.0f) << "part " << part;
    }
}
} // namespace
} // namespace pelmora
