#include "WavWriter.h"

#include "ExportFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace pelmora
{
namespace
{
constexpr int streamBufferSize = 32768;
constexpr int numChannels = 2;
constexpr int bitsPerSample = 24;
constexpr juce::int64 bytesPerFrame = numChannels * bitsPerSample / 8;

// The WAV header stores the rate as a 32-bit integer.
bool isUsableSampleRate (double sampleRate) noexcept
{
    return sampleRate >= 1.0 && sampleRate <= (double) std::numeric_limits<std::int32_t>::max();
}

bool writeSamples (std::unique_ptr<juce::FileOutputStream> stream, const juce::AudioBuffer<float>& buffer,
                   double sampleRate)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, bitsPerSample, {}, 0));

    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns the stream from here and closes it when it is destroyed

    const int numSamples = buffer.getNumSamples();
    if (numSamples == 0 || buffer.getNumChannels() == 0)
        return true;

    return writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
}
} // namespace

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    if (! isUsableSampleRate (sampleRate))
        return false;

    auto stream = openFreshFile (file, streamBufferSize);
    if (stream == nullptr)
        return false;

    if (! writeSamples (std::move (stream), buffer, sampleRate))
        return false;

    // The last buffered bytes and the final header go out when the writer closes
    // the stream, which reports no error: check that every frame arrived.
    return file.getSize() >= (juce::int64) buffer.getNumSamples() * bytesPerFrame;
}
} // namespace pelmora
