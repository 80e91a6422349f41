#pragma once

#include "engine/GrooveSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace pelmora
{
// Renders one loop-ready pass of the groove offline with an engine of its own:
// two passes are played from beat 0 in 512-sample blocks and the second is kept,
// so every tail of the loop has wrapped into its start. The second pass equals,
// sample for sample, that pass of the groove playing on in 512-sample blocks. Returns 2 channels of
// llround (loop beats x 60 / bpm x sampleRate) samples; empty when that is not positive.
juce::AudioBuffer<float> renderLoop (const GrooveSettings& settings, const GrooveMix& mix,
                                     double bpm, double sampleRate);
} // namespace pelmora
