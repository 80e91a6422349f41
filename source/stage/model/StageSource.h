#pragma once

#include "vocabulary/Parts.h"
#include "vocabulary/PlayState.h"

#include <array>
#include <atomic>

namespace juce
{
class AudioProcessorValueTreeState;
}

namespace pelmora
{
// What the stage follows: the play state the audio thread publishes and the
// raw values of the few parameters it shows. The stage only reads them.
struct StageSource
{
    const PlayState& playState;
    std::array<const std::atomic<float>*, numParts> partOn {}; // the parts' on/off switches
    const std::atomic<float>* lights = nullptr;                // the Lights choice: 0 Full, 1 Calm
    const std::atomic<float>* chords = nullptr;                // the progression choice
    const std::atomic<float>* bars = nullptr;                  // the loop-length choice's index

    // The play state with the parameters of a plug-in's parameter tree.
    static StageSource of (const PlayState& state, juce::AudioProcessorValueTreeState& parameters);
};
} // namespace pelmora
