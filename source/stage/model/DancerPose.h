#pragma once

#include "Dancer.h"
#include "StageFrame.h"

namespace pelmora
{
// How a dancer's raised arms stand, in steps fine enough that a hand moves by
// less than a pixel from one to the next: the same steps give the same arms.
struct ArmPose
{
    static constexpr int liftSteps = 128;

    int lift = 0; // how far up, in 1/liftSteps of the way; 0 when the arms are down
    int pump = 0; // the pumping dancers' lift of the hands on the beat, in pixels
    int wave = 0; // the waving dancers' hands to the side, in pixels

    bool raised() const noexcept { return lift > 0; }
    float share() const noexcept { return (float) lift / (float) liftSteps; }

    bool operator== (const ArmPose&) const = default;
};

// Where a dancer's parts stand in one frame, relative to where they stand at
// rest, in pixels: the body bounces and sways, the head tilts on the neck.
struct DancerPose
{
    float bounce = 0.0f;
    float swayX = 0.0f;
    float headTilt = 0.0f;
    ArmPose arms;
};

// The pose of the dancer in the frame; unit is the dancer's scale in pixels
// (view height * scale / 420).
DancerPose poseOf (const StageFrame& frame, const Dancer& dancer, float unit);
} // namespace pelmora
