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

// A built plug-in bundle of one of the formats a host loads.
enum class Format
{
    vst3,
    lv2
};

struct Bundle
{
    Format format;
    juce::String path; // the bundle folder (TWK Pelmora.vst3, TWK Pelmora.lv2)
};

// The description a host scanning the bundle lists for the plug-in the bundle itself
// declares (an LV2 bundle's by the URI in its manifest, whatever else is installed),
// or null, with the reason in `error`.
std::unique_ptr<juce::PluginDescription> describe (const Bundle& bundle, juce::String& error);
std::unique_ptr<juce::PluginDescription> describe (const Bundle& bundle);

// Loads the bundle's plug-in as a host does. Returns null and fills `error` on failure:
// also when a host would take the plug-in from another bundle (an LV2 one of the same
// URI found first on the default LV2 path).
std::unique_ptr<juce::AudioPluginInstance> load (const Bundle& bundle, double sampleRate, int blockSize, juce::String& error);

// The same for a VST3 bundle.
std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::String& bundlePath, double sampleRate,
                                                     int blockSize, juce::String& error);
std::unique_ptr<juce::PluginDescription> describeVst3 (const juce::String& bundlePath);
} // namespace pelmora::hosting
