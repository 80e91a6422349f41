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

std::unique_ptr<juce::AudioPluginFormat> formatOf (Format format)
{
#if JUCE_PLUGINHOST_LV2
    if (format == Format::lv2)
        return std::make_unique<juce::LV2PluginFormat>();
#endif
    if (format == Format::vst3)
        return std::make_unique<juce::VST3PluginFormat>();
    return nullptr;
}

// What the format finds a plug-in by: a VST3 by its module, an LV2 by its URI,
// which a host learns by scanning the folder the bundle is in. The scan lists every
// plug-in of the host's LV2 world, the system's folders too (where Ardour puts its
// own), so the bundle's plug-in is the one its manifest names.
juce::String identifierOf (juce::AudioPluginFormat& format, const Bundle& bundle)
{
    if (bundle.format == Format::vst3)
        return moduleToOpen (bundle.path);

    const juce::File folder (bundle.path);
    const auto manifest = folder.getChildFile ("manifest.ttl").loadFileAsString();
    for (const auto& uri : format.searchPathsForPlugins (juce::FileSearchPath (folder.getParentDirectory().getFullPathName()), false, false))
        if (manifest.contains ("<" + uri + ">"))
            return uri;
    return {};
}

std::unique_ptr<juce::PluginDescription> describeWith (juce::AudioPluginFormat& format, const Bundle& bundle)
{
    juce::OwnedArray<juce::PluginDescription> types;
    if (const auto identifier = identifierOf (format, bundle); identifier.isNotEmpty())
        format.findAllTypesForFile (types, identifier);

    if (types.isEmpty())
        return nullptr;
    return std::make_unique<juce::PluginDescription> (*types[0]);
}
} // namespace

std::unique_ptr<juce::PluginDescription> describe (const Bundle& bundle)
{
    const auto format = formatOf (bundle.format);
    return format == nullptr ? nullptr : describeWith (*format, bundle);
}

std::unique_ptr<juce::AudioPluginInstance> load (const Bundle& bundle, double sampleRate, int blockSize, juce::String& error)
{
    const auto format = formatOf (bundle.format);
    if (format == nullptr)
    {
        error = "this build hosts no such format";
        return nullptr;
    }

    const auto description = describeWith (*format, bundle);
    if (description == nullptr)
    {
        error = "no " + format->getName() + " plug-in found in " + bundle.path;
        return nullptr;
    }

    return format->createInstanceFromDescription (*description, sampleRate, blockSize, error);
}

std::unique_ptr<juce::PluginDescription> describeVst3 (const juce::String& bundlePath)
{
    return describe ({ Format::vst3, bundlePath });
}

std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::String& bundlePath, double sampleRate,
                                                     int blockSize, juce::String& error)
{
    return load ({ Format::vst3, bundlePath }, sampleRate, blockSize, error);
}
} // namespace pelmora::hosting
