#include "FileParsers.h"
#include "TestFolder.h"

#include "export/LoopRender.h"
#include "export/WavWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
using test::TestFolder;

constexpr float quantisationStep = 1.0f / 8388607.0f; // one step of 24-bit PCM

std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (file.createInputStream().release(), true));
}

struct WavCase
{
    int bars;
    double bpm;
    double rate;
    int frames;
};

// The file is a plain RIFF WAVE of 24-bit stereo PCM at the requested rate, one loop
// long, carrying nothing but the format and the samples, and the samples read back
// as rendered to within one 24-bit step.
TEST (WavWriter, WritesTheLoopAs24BitStereoPcmAtTheRequestedRate)
{
    const WavCase cases[] = { { 4, 124.0, 48000.0, 371613 }, { 1, 80.0, 44100.0, 132300 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bars) + " bars at " + juce::String (c.bpm) + " BPM, " + juce::String (c.rate) + " Hz");
        TestFolder folder;
        GrooveSettings settings;
        settings.bars = c.bars;
        const auto loop = renderLoop (settings, GrooveMix(), c.bpm, c.rate);
        ASSERT_GT (loop.getMagnitude (0, 0, loop.getNumSamples()), 0.05f);

        const auto file = folder / "loop.wav";
        ASSERT_TRUE (writeWav (file, loop, c.rate));

        const auto header = test::readWavHeader (test::bytesOf (file));
        ASSERT_TRUE (header.isRiffWave);
        EXPECT_TRUE (header.formatTag == 1 || (header.formatTag == 0xFFFE && header.subFormatIsPcm)) << header.formatTag;
        EXPECT_EQ (header.channels, 2);
        EXPECT_EQ (header.sampleRate, (std::uint32_t) c.rate);
        EXPECT_EQ (header.bitsPerSample, 24);
        EXPECT_EQ (header.blockAlign, 6);
        EXPECT_EQ (header.dataBytes, (std::uint32_t) c.frames * 6u);

        for (const auto& chunk : header.chunks)
            EXPECT_TRUE (chunk.id == "fmt " || chunk.id == "data" || chunk.id == "JUNK") << "unexpected chunk " << chunk.id;

        auto reader = openWav (file);
        ASSERT_NE (reader, nullptr);
        ASSERT_EQ (reader->lengthInSamples, c.frames);
        juce::AudioBuffer<float> back (2, c.frames);
        ASSERT_TRUE (reader->read (&back, 0, c.frames, 0, true, true));

        float worst = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.frames; ++i)
                worst = std::max (worst, std::abs (back.getSample (ch, i) - loop.getSample (ch, i)));
        EXPECT_LE (worst, quantisationStep);
    }
}

TEST (WavWriter, IdenticalInputGivesByteIdenticalFiles)
{
    TestFolder folder;
    GrooveSettings settings;
    settings.bars = 1;
    const auto a = folder / "a.wav";
    const auto b = folder / "b.wav";
    ASSERT_TRUE (writeWav (a, renderLoop (settings, GrooveMix(), 150.0, 44100.0), 44100.0));
    ASSERT_TRUE (writeWav (b, renderLoop (settings, GrooveMix(), 150.0, 44100.0), 44100.0));
    EXPECT_EQ (test::bytesOf (a), test::bytesOf (b));
}

// An older, longer file of the same name is replaced, never appended to; missing
// parent folders are created.
TEST (WavWriter, ReplacesAnOlderFileAndCreatesMissingFolders)
{
    TestFolder folder;
    const auto file = folder.get().getChildFile ("new/folders/loop.wav");
    juce::AudioBuffer<float> small (2, 100);
    small.clear();

    juce::AudioBuffer<float> large (2, 10000);
    large.clear();
    ASSERT_TRUE (writeWav (file, large, 48000.0));
    ASSERT_TRUE (writeWav (file, small, 48000.0));

    const auto header = test::readWavHeader (test::bytesOf (file));
    EXPECT_EQ (header.dataBytes, 600u);
    auto reader = openWav (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 100);
}

TEST (WavWriter, AnUnwritableTargetGivesFalseWithoutThrowing)
{
    TestFolder folder;
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();

    const auto intoAFile = folder.unwritable ("loop.wav");
    const auto aFolder = folder / "is a folder.wav";
    aFolder.createDirectory();
    aFolder.getChildFile ("inside").replaceWithText ("keeps the folder non-empty");

    for (const auto& target : { intoAFile, aFolder, juce::File() })
    {
        bool written = true;
        EXPECT_NO_THROW (written = writeWav (target, buffer, 48000.0)) << target.getFullPathName();
        EXPECT_FALSE (written) << target.getFullPathName();
    }
    EXPECT_TRUE (aFolder.isDirectory());
    EXPECT_FALSE (writeWav (folder / "bad rate.wav", buffer, 0.0));
}
} // namespace
} // namespace pelmora
