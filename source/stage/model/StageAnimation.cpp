#include "StageAnimation.h"

#include "theme/Palette.h"

#include <cmath>

namespace pelmora
{
namespace
{
constexpr double firstStepSeconds = 1.0 / 30.0;
constexpr double longestStepSeconds = 0.1; // a stalled clock never makes the picture leap
constexpr double beatJumpThreshold = 0.3;  // quarter notes; a larger difference is a relocation
constexpr double beatFollowAmount = 0.15;
constexpr double energyRiseSeconds = 1.1;
constexpr double energyFallSeconds = 1.8;
constexpr float calmFadeSeconds = 3.0f;
constexpr float fullFadeSeconds = 0.6f;

// How much each part adds to the energy of the room while the loop plays; all four make 1.
constexpr float baseEnergy = 0.1f;
constexpr float partEnergy[numParts] = { 0.32f, 0.17f, 0.18f, 0.23f };
} // namespace

static_assert (theme::stage::numLightScenes == StageAnimation::numScenes);

const std::array<StageAnimation::LightScene, StageAnimation::numScenes> StageAnimation::sceneColours = [] {
    std::array<LightScene, numScenes> scenes;
    for (size_t i = 0; i < scenes.size(); ++i)
        scenes[i] = { theme::stage::scenePrimary[i], theme::stage::sceneSecondary[i] };
    return scenes;
}();

const std::array<double, numParts> StageAnimation::hitDecaySeconds { 0.12, 0.11, 0.08, 0.28 };

StageAnimation::StageAnimation (const std::array<int, numParts>& initialTriggerCounts) noexcept
    : lastTriggerCounts (initialTriggerCounts)
{
}

double StageAnimation::stepSeconds (double nowMs) const noexcept
{
    if (lastTickMs < 0.0)
        return firstStepSeconds;

    const double dt = (nowMs - lastTickMs) / 1000.0;
    if (! (dt > 0.0)) // a clock that went backwards (or a NaN) gives no step
        return 0.0;
    return std::min (dt, longestStepSeconds);
}

void StageAnimation::tick (const StageInputs& inputs, double nowMs) noexcept
{
    const double dt = stepSeconds (nowMs);
    lastTickMs = nowMs;
    animationTime += dt;

    playing = inputs.playing;
    displayBpm = (float) inputs.bpm;
    calm = inputs.lightsValue > 0.5f;

    if (playing)
        followBeat (inputs.positionBeats, dt);

    updateParts (inputs, dt);
    updateEnergy (dt);
    updateScene (inputs, dt);
}

void StageAnimation::followBeat (double positionBeats, double dt) noexcept
{
    const double predicted = beatPosition + (double) displayBpm * dt / 60.0;
    const double difference = positionBeats - predicted;

    if (std::abs (difference) > beatJumpThreshold)
        beatPosition = positionBeats; // the host looped or relocated: take it at once
    else
        beatPosition = predicted + beatFollowAmount * difference;
}

void StageAnimation::updateParts (const StageInputs& inputs, double dt) noexcept
{
    for (size_t i = 0; i < (size_t) numParts; ++i)
    {
        partOn[i] = inputs.partOnValues[i] > 0.5f ? 1.0f : 0.0f;

        // Any difference counts, so a counter that wrapped around still registers;
        // several notes between two frames make one hit.
        if (inputs.triggerCounts[i] != lastTriggerCounts[i])
        {
            pulses[i] = 1.0f;
            lastTriggerCounts[i] = inputs.triggerCounts[i];
        }

        pulses[i] *= (float) std::exp (-dt / hitDecaySeconds[i]);
    }
}

void StageAnimation::updateEnergy (double dt) noexcept
{
    if (playing)
    {
        float target = baseEnergy;
        for (size_t i = 0; i < (size_t) numParts; ++i)
            target += partEnergy[i] * partOn[i];
        energyTarget = std::min (target, 1.0f);
    }
    else
    {
        energyTarget = 0.0f;
    }

    const double timeConstant = energyTarget > energy ? energyRiseSeconds : energyFallSeconds;
    energy += (float) (1.0 - std::exp (-dt / timeConstant)) * (energyTarget - energy);
}

void StageAnimation::updateScene (const StageInputs& inputs, double dt) noexcept
{
    // The colours step on with every chord, and another progression shifts them.
    const int sum = inputs.currentChord + (int) inputs.chordsValue;
    const int newScene = ((sum % numScenes) + numScenes) % numScenes;

    if (newScene != scene)
    {
        previousScene = scene;
        scene = newScene;
        sceneBlend = 0.0f;
    }

    const float fadeSeconds = calm ? calmFadeSeconds : fullFadeSeconds;
    sceneBlend = std::min (sceneBlend + (float) dt / fadeSeconds, 1.0f);
}

juce::Colour StageAnimation::primaryColour() const noexcept
{
    return sceneColours[(size_t) previousScene].primary.interpolatedWith (sceneColours[(size_t) scene].primary, sceneBlend);
}

juce::Colour StageAnimation::secondaryColour() const noexcept
{
    return sceneColours[(size_t) previousScene].secondary.interpolatedWith (sceneColours[(size_t) scene].secondary, sceneBlend);
}
} // namespace pelmora
