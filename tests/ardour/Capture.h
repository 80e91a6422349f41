#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace pelmora::ardour
{
// One block the capture tap on Ardour's master bus saw.
struct CapturedBlock
{
    juce::int64 frame;     // where it starts in the capture
    juce::int64 transport; // Ardour's transport sample during that block
    bool rolling;
};

// What the master bus played during one take: the audio and, block by block,
// where Ardour's transport was.
struct Capture
{
    juce::String name;
    double sampleRate = 0.0;
    juce::AudioBuffer<float> audio;
    std::vector<CapturedBlock> blocks;

    // Ardour's output latency: the master bus plays the timeline position its
    // transport reaches that many samples later.
    juce::int64 outputLatency = 0;

    // Reads <folder>/<name>.wav and <name>.blocks; fills `error` on failure.
    static bool load (const juce::File& folder, const juce::String& name, Capture& capture, juce::String& error);

    int numFrames() const { return audio.getNumSamples(); }

    // The captured frames while the transport rolled, [start, end), and the
    // timeline position of the first. Fills `error` when the take did not roll
    // once, without a jump, from one position.
    struct Roll
    {
        juce::int64 start = 0, end = 0, position = 0;
    };
    bool findRoll (Roll& roll, juce::String& error) const;

    // The capture frame at which the master bus plays timeline position
    // `position` of this roll (it plays ahead of the transport by the latency).
    juce::int64 frameOf (const Roll& roll, double position) const
    {
        return roll.start - outputLatency + (juce::int64) std::llround (position - (double) roll.position);
    }

    // The sounding range of the roll: from the frame of its first position to
    // the frame the transport stopped at.
    juce::int64 soundStart (const Roll& roll) const { return roll.start - outputLatency; }
};
} // namespace pelmora::ardour
