#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pelmora::hosting
{
// A play head whose answers the test sets directly.
class ControlledPlayHead : public juce::AudioPlayHead
{
public:
    bool hasPosition = true;
    juce::AudioPlayHead::PositionInfo info;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        return info;
    }

    void set (bool playing, juce::Optional<double> bpm, juce::Optional<double> ppq)
    {
        info = {};
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
    }
};

// Loads a VST3 bundle as a host does. Returns null and fills `error` on failure.
std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::String& bundlePath, double sampleRate,
                                                      int blockSize, juce::String& error);

// The description a host scanning the bundle would list (the first class found).
std::unique_ptr<juce::PluginDescription> describeVst3 (const juce::String& bundlePath);
} // namespace pelmora::hosting
