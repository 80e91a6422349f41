#pragma once

namespace pelmora
{
// One silhouette of the crowd. Everything is fixed when the crowd is built;
// the pose of each frame is worked out from these and the animation state.
struct Dancer
{
    float x = 0.0f;         // horizontal centre in pixels
    float scale = 1.0f;     // size factor: one unit is view height * scale / 420
    float width = 1.0f;     // shoulder width factor
    float phase = 0.0f;     // offset of the dance cycle 0..1; also picks the raised arm
    float sway = 1.0f;      // amount of sideways sway
    float threshold = 0.0f; // energy needed to raise the arms, 0..1
    int row = 0;            // 0 back, 1 middle, 2 front
    int hairStyle = 0;      // head accessory 0..5
    int move = 0;           // 0 pumps, 1 none, 2 dips on the beat, 3 waves
    bool hasLight = false;  // holds up a phone light when the arms are high enough
};
} // namespace pelmora
