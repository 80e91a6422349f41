#include "DancerPose.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace pelmora
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

double fractionalPart (double x) noexcept
{
    return x - std::floor (x);
}

// How far the arms go up: from the dancer's energy threshold, held down when the stabs are off.
float armsUp (const StageFrame& f, const Dancer& d)
{
    if (! f.playing)
        return 0.0f;
    float k = juce::jlimit (0.0f, 1.0f, (f.energy - 0.55f - 0.5f * d.threshold) / 0.2f);
    if (f.partOn[StageFrame::stabs] < 0.5f)
        k *= 0.35f;
    return k;
}

ArmPose armPoseOf (const StageFrame& f, const Dancer& d, double cycle, float u)
{
    ArmPose arms;
    const int lift = juce::roundToInt (armsUp (f, d) * (float) ArmPose::liftSteps);
    if ((float) lift <= 0.02f * (float) ArmPose::liftSteps)
        return arms;

    arms.lift = lift;
    if (d.move == 0)
        arms.pump = juce::roundToInt ((std::cos (twoPi * (float) cycle) * 0.5f + 0.5f) * 7.0f * u);
    if (d.move == 3)
        arms.wave = juce::roundToInt (12.0f * u * std::sin (0.5f * pi * (float) f.beat + 6.28f * d.phase));
    return arms;
}
} // namespace

DancerPose poseOf (const StageFrame& f, const Dancer& d, float u)
{
    DancerPose pose;
    double cycle = 0.0; // position in the dancer's beat cycle, 0..1
    if (f.playing)
        cycle = fractionalPart (0.08 * (double) d.phase + f.beat);

    if (f.playing && f.energy > 0.02f)
    {
        const auto p = (float) cycle;
        pose.bounce = (std::cos (twoPi * p) * 0.5f + 0.5f) * 6.0f * f.energy * u;
        if (d.move == 2 && f.energy > 0.72f) // a dip just after each beat
            pose.bounce -= (f.energy - 0.72f) * 3.6f * 14.0f * u * std::max (std::sin (twoPi * (p - 0.08f)), 0.0f);

        const float alpha = pi * (float) f.beat + 6.28f * d.phase;
        pose.swayX = std::sin (alpha) * 7.0f * d.sway * u * f.energy;
        pose.headTilt = std::sin (alpha + 0.7f) * 3.0f * u * f.energy;
    }
    else
    {
        const float alpha0 = 6.28f * d.phase;
        const auto T = (float) f.time;
        pose.bounce = std::sin (1.3f * T + alpha0) * u;
        pose.swayX = std::sin (0.6f * T + alpha0) * 1.5f * u;
        pose.headTilt = std::sin (2.0f * alpha0 + 0.35f * T) * 2.0f * u;
    }

    pose.arms = armPoseOf (f, d, cycle, u);
    return pose;
}
} // namespace pelmora
