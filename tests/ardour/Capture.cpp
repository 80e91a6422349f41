#include "Capture.h"

namespace pelmora::ardour
{
namespace
{
bool readBlocks (const juce::File& file, Capture& capture, juce::String& error)
{
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();

    for (const auto& line : lines)
    {
        auto fields = juce::StringArray::fromTokens (line, " ", "");
        if (fields[0] == "latency" && fields.size() == 2)
        {
            capture.outputLatency = fields[1].getLargeIntValue();
            continue;
        }
        if (fields.size() != 3)
        {
            error = file.getFileName() + ": unreadable line \"" + line + "\"";
            return false;
        }
        capture.blocks.push_back ({ fields[0].getLargeIntValue(), fields[1].getLargeIntValue(), fields[2] == "1" });
    }
    if (capture.blocks.empty())
    {
        error = file.getFileName() + " lists no blocks: the capture tap saw no audio";
        return false;
    }
    return true;
}
} // namespace

bool Capture::load (const juce::File& folder, const juce::String& name, Capture& capture, juce::String& error)
{
    capture.name = name;
    const auto wav = folder.getChildFile (name + ".wav");
    const auto blockList = folder.getChildFile (name + ".blocks");
    if (! wav.existsAsFile() || ! blockList.existsAsFile())
    {
        error = "Ardour's run left no capture " + wav.getFullPathName() + " (see the session test's output)";
        return false;
    }

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (wav.createInputStream().release(), true));
    if (reader == nullptr || reader->numChannels != 2)
    {
        error = wav.getFileName() + " is not a stereo WAV file";
        return false;
    }
    capture.sampleRate = reader->sampleRate;
    capture.audio.setSize (2, (int) reader->lengthInSamples);
    reader->read (&capture.audio, 0, (int) reader->lengthInSamples, 0, true, true);
    return readBlocks (blockList, capture, error);
}

bool Capture::findRoll (Roll& roll, juce::String& error) const
{
    bool found = false, ended = false;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const auto& block = blocks[i];
        const auto blockEnd = i + 1 < blocks.size() ? blocks[i + 1].frame : (juce::int64) numFrames();
        if (! block.rolling)
        {
            ended = ended || found;
            continue;
        }
        if (ended)
        {
            error = "the transport rolled twice in one take (again at capture frame " + juce::String (block.frame) + ")";
            return false;
        }
        if (! found)
        {
            roll = { block.frame, blockEnd, block.transport };
            found = true;
            continue;
        }
        const auto expected = roll.position + (block.frame - roll.start);
        if (block.transport != expected)
        {
            error = "the transport jumped while rolling: at capture frame " + juce::String (block.frame) + " it was at "
                + juce::String (block.transport) + ", not " + juce::String (expected);
            return false;
        }
        roll.end = blockEnd;
    }
    if (! found)
        error = "the transport never rolled during the capture";
    return found;
}
} // namespace pelmora::ardour
