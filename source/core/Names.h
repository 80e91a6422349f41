#pragma once

#include <juce_core/juce_core.h>

// The display lists that give the choice parameters their meaning. The engine's
// tables, the editor, the stage and the exports all index these same lists.
namespace pelmora
{
const juce::StringArray& partNames();
const juce::StringArray& soundNames (int part);  // Kick, Clap, Hats; Stabs for any other value
const juce::StringArray& rhythmNames (int part); // Kick, Clap, Hats; Stabs for any other value
const juce::StringArray& progressionNames();
const juce::StringArray& keyNames();
const juce::StringArray& barChoices();
const juce::StringArray& lightChoices();
} // namespace pelmora
