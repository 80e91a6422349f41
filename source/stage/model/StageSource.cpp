#include "StageSource.h"

#include "vocabulary/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace pelmora
{
StageSource StageSource::of (const PlayState& state, juce::AudioProcessorValueTreeState& parameters)
{
    StageSource source { state };
    for (size_t i = 0; i < source.partOn.size(); ++i)
        source.partOn[i] = parameters.getRawParameterValue (ids::partOn[i]);
    source.lights = parameters.getRawParameterValue (ids::lights);
    source.chords = parameters.getRawParameterValue (ids::chords);
    source.bars = parameters.getRawParameterValue (ids::bars);
    return source;
}
} // namespace pelmora
