#pragma once

#include "vocabulary/Parts.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace pelmora
{
// One reading of everything the stage follows: the shared play state and a few
// parameters, taken once per frame.
struct StageInputs
{
    bool playing = false;
    double bpm = 124.0;
    double positionBeats = 0.0;
    std::array<int, numParts> triggerCounts {};
    int currentChord = 0;
    std::array<float, numParts> partOnValues {}; // raw values of the four on/off parameters
    float lightsValue = 0.0f;                    // raw value of the Lights choice: 0 Full, 1 Calm
    float chordsValue = 0.0f;                    // raw value of the progression choice
};

// The stage's animation state and how one frame advances it. Pure model: it
// knows nothing about components or drawing, and takes the clock as an argument.
class StageAnimation
{
public:
    static constexpr int numScenes = 6;

    struct LightScene
    {
        juce::Colour primary, secondary;
    };

    static const std::array<LightScene, numScenes> sceneColours;
    static const std::array<double, numParts> hitDecaySeconds;

    explicit StageAnimation (const std::array<int, numParts>& initialTriggerCounts) noexcept;

    // Advances the animation to nowMs (milliseconds of the hi-res millisecond counter).
    void tick (const StageInputs& inputs, double nowMs) noexcept;

    // The current light colours: the previous scene faded into the current one.
    juce::Colour primaryColour() const noexcept;
    juce::Colour secondaryColour() const noexcept;

    double lastTickMs = -1.0;
    double animationTime = 0.0;
    double beatPosition = 0.0;
    bool playing = false;
    bool calm = false;
    float energy = 0.0f;
    float energyTarget = 0.0f;
    std::array<float, numParts> pulses {};
    std::array<float, numParts> partOn {};
    std::array<int, numParts> lastTriggerCounts {};
    float sceneBlend = 0.0f;
    int scene = 0;
    int previousScene = 0;
    float displayBpm = 124.0f;

private:
    double stepSeconds (double nowMs) const noexcept;
    void followBeat (double positionBeats, double dt) noexcept;
    void updateParts (const StageInputs& inputs, double dt) noexcept;
    void updateEnergy (double dt) noexcept;
    void updateScene (const StageInputs& inputs, double dt) noexcept;
};
} // namespace pelmora
