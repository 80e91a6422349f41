#pragma once

#include "core/RandomHistory.h"
#include "core/RandomKeeps.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace pelmora
{
// RANDOM and what a plug-in instance remembers of it while it lives: the presses,
// to go back and forward through, and the parts kept out of it. Neither is saved
// with the project. Every setting it changes is one complete host gesture (begin,
// set, end), as a user's own change. Message thread only: the audio thread never
// sees any of it but the parameters' values.
class Randomiser
{
public:
    explicit Randomiser (juce::AudioProcessorValueTreeState& parameterState);

    // New sounds and rhythms for the parts that are not kept and a new chord
    // progression unless the chords are kept, drawn from `random`, recorded as one
    // step. False, changing nothing, when everything is kept.
    bool randomise (juce::Random& random);

    // Back: the settings the last press set, as they were just before it. Forward:
    // as they were just after the next press gone back from. False when there is
    // nothing to go to.
    bool back();
    bool forward();

    bool canGoBack() const noexcept { return history.canGoBack(); }
    bool canGoForward() const noexcept { return history.canGoForward(); }

    // A part's index (0 Kick .. 3 Stabs) or RandomKeeps::chords.
    bool isKept (int keep) const noexcept { return keeps.isKept (keep); }
    void setKept (int keep, bool kept);
    bool keepsEverything() const noexcept { return keeps.everything(); }

private:
    // Sets each setting of the step to its value before or after it; false for no step.
    bool apply (const RandomStep* step, float RandomChange::*value);
    juce::RangedAudioParameter* parameterAt (int position) const;
    void set (int position, float normalised);

    juce::AudioProcessorValueTreeState& parameters;
    RandomHistory history;
    RandomKeeps keeps;

    JUCE_DECLARE_NON_COPYABLE (Randomiser)
};
} // namespace pelmora
