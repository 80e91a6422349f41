#include "StageSource.h"

#include "core/ParameterIds.h"
#include "core/ParameterValues.h"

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

int StageSource::barsOf (float barsChoice) noexcept
{
    // the engine's own reading of the choice, so the read-out counts the bars it plays
    static const auto defaults = defaultValues();
    auto values = defaults;
    values[(size_t) ids::indexOf (ids::bars)] = barsChoice;
    return grooveSettingsOf (values).bars;
}
} // namespace pelmora
