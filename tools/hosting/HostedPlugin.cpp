#include "HostedPlugin.h"

namespace pelmora::hosting
{
namespace
{
// JUCE's VST3 hosting on Windows opens the module file inside the bundle,
// not the bundle folder as on Linux and macOS.
juce::String moduleToOpen (const juce::String& bundlePath)
{
   #if JUCE_WINDOWS
    const juce::File bundle (bundlePath);
    if (bundle.isDirectory())
        return bundle.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (bundle.getFileName()).getFullPathName();
   #endif
    return bundlePath;
}
} // namespace

std::unique_ptr<juce::PluginDescription> describeVst3 (const juce::String& bundlePath)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, moduleToOpen (bundlePath));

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
} // namespace pelmora::hosting
