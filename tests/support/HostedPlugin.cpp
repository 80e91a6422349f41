#include "HostedPlugin.h"

namespace pelmora::test
{
std::unique_ptr<juce::PluginDescription> describeVst3 (const juce::String& bundlePath)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundlePath);

    if (types.isEmpty())
        return nullptr;
    return std::make_unique<juce::PluginDescription> (*types[0]);
}

std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::String& bundlePath, double sampleRate,
                                                      int blockSize, juce::String& error)
{
    const auto description = describeVst3 (bundlePath);
    if (description == nullptr)
    {
        error = "no VST3 plug-in found in " + bundlePath;
        return nullptr;
    }

    juce::VST3PluginFormat format;
    return format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
}
} // namespace pelmora::test
