#include "Randomiser.h"

#include "core/ParameterValues.h"
#include "vocabulary/ParameterIds.h"

namespace pelmora
{
Randomiser::Randomiser (juce::AudioProcessorValueTreeState& parameterState) : parameters (parameterState)
{
}

bool Randomiser::randomise (juce::Random& random)
{
    const auto choices = randomChoices (random, keeps);
    if (choices.empty())
        return false;

    RandomStep step;
    for (const auto& [position, index] : choices)
        if (auto* parameter = parameterAt (position))
            step.push_back ({ position, parameter->getValue(), parameter->convertTo0to1 ((float) index) });

    history.record (step);
    return apply (&step, &RandomChange::after);
}

bool Randomiser::back()
{
    return apply (history.back(), &RandomChange::before);
}

bool Randomiser::forward()
{
    return apply (history.forward(), &RandomChange::after);
}

bool Randomiser::apply (const RandomStep* step, float RandomChange::*value)
{
    if (step == nullptr)
        return false;

    for (const auto& change : *step)
        set (change.position, change.*value);
    return true;
}

void Randomiser::setKept (int keep, bool kept)
{
    if (keep >= 0 && keep < RandomKeeps::count)
        keeps.kept[(size_t) keep] = kept;
}

juce::RangedAudioParameter* Randomiser::parameterAt (int position) const
{
    return parameters.getParameter (ids::all[position]);
}

void Randomiser::set (int position, float normalised)
{
    if (auto* parameter = parameterAt (position))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }
}
} // namespace pelmora
