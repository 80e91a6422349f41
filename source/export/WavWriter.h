#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace pelmora
{
// Writes the buffer as a 24-bit stereo PCM WAV file at the given rate, with no
// metadata chunks. Creates missing parent folders and replaces an existing file.
// Returns true only when the whole buffer reached the file; never throws.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);
} // namespace pelmora
