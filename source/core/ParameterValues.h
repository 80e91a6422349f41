#pragma once

#include "core/RandomKeeps.h"
#include "engine/GrooveSettings.h"
#include "StateReader.h"
#include "vocabulary/ParameterIds.h"

#include <juce_core/juce_core.h>

#include <array>
#include <utility>
#include <vector>

namespace pelmora
{
// The plain values of the 24 parameters, in the host's order: a choice as its
// index, a switch as 0 or 1, a number in its own units.
using ParameterValues = std::array<float, ids::numParameters>;

ParameterValues defaultValues();

// The engine's records from the values. A value that is not a finite number (a
// host may send one) reads as the parameter's default; indices are clamped by
// the engine's readers.
GrooveSettings grooveSettingsOf (const ParameterValues& values) noexcept;
GrooveMix grooveMixOf (const ParameterValues& values) noexcept;
double tempoOf (const ParameterValues& values) noexcept;

// The values a saved state gives: each parameter takes its first entry's value,
// held as the parameter holds it, or its default when it has no entry with a value.
ParameterValues valuesOfState (const std::vector<SavedValue>& saved);

// RANDOM: new sounds and rhythms for the four parts and a new chord progression,
// drawn from `random` in that order, as (parameter position, choice index) pairs.
// What is kept is left out of the pairs but still drawn, so the same source gives
// the other settings the same choices whatever is kept.
std::vector<std::pair<int, int>> randomChoices (juce::Random& random, const RandomKeeps& keeps = {});
} // namespace pelmora
