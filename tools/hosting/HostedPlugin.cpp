#include "HostedPlugin.h"

#if JUCE_PLUGINHOST_LV2
 #include <lilv/lilv.h>
#endif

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

std::unique_ptr<juce::AudioPluginFormat> formatOf (Format format, juce::String& error)
{
#if JUCE_PLUGINHOST_LV2
    if (format == Format::lv2)
        return std::make_unique<juce::LV2PluginFormat>();
#endif
    if (format == Format::vst3)
        return std::make_unique<juce::VST3PluginFormat>();
    error = "this build hosts no such format";
    return nullptr;
}

#if JUCE_PLUGINHOST_LV2
// An LV2 host knows a plug-in by its URI, and JUCE's searches list every plug-in of
// its world, the default LV2 folders' too (where Ardour puts its own), so the
// bundle's own plug-in is found by what the bundle declares, read with the same LV2
// library JUCE hosts with.
struct WorldDeleter
{
    void operator() (LilvWorld* world) const noexcept { lilv_world_free (world); }
};
using World = std::unique_ptr<LilvWorld, WorldDeleter>;

// lilv's separator between the folders of an LV2 path.
 #if JUCE_WINDOWS
constexpr const char* lv2PathSeparator = ";";
 #else
constexpr const char* lv2PathSeparator = ":";
 #endif

struct NodeDeleter
{
    void operator() (LilvNode* node) const noexcept { lilv_node_free (node); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

juce::File folderOf (const LilvNode* bundleUri)
{
    char* path = lilv_file_uri_parse (lilv_node_as_uri (bundleUri), nullptr);
    const juce::File folder (juce::String::fromUTF8 (path != nullptr ? path : ""));
    lilv_free (path);
    return folder;
}

// The URIs of the plug-ins whose bundle is this one, as its manifest declares them.
juce::StringArray pluginsDeclaredBy (const juce::File& bundle)
{
    const World world (lilv_world_new());
    const auto folder = juce::File::addTrailingSeparator (bundle.getFullPathName());
    const Node bundleUri (lilv_new_file_uri (world.get(), nullptr, folder.toRawUTF8()));
    lilv_world_load_bundle (world.get(), bundleUri.get());

    juce::StringArray uris;
    const auto* plugins = lilv_world_get_all_plugins (world.get());
    LILV_FOREACH (plugins, i, plugins)
    {
        const auto* plugin = lilv_plugins_get (plugins, i);
        if (folderOf (lilv_plugin_get_bundle_uri (plugin)) == bundle)
            uris.add (juce::String::fromUTF8 (lilv_node_as_uri (lilv_plugin_get_uri (plugin))));
    }
    return uris;
}

// The bundle JUCE's LV2 host takes the plug-in from after searching `folder`: its
// world reads the default folders first, then the folder searched, and of two
// bundles declaring the same plug-in the first found wins unless the later one
// has a newer version.
juce::File bundleHostedFrom (juce::LV2PluginFormat& format, const juce::File& folder, const juce::String& uri)
{
    const World world (lilv_world_new());
    for (const auto& path : { format.getDefaultLocationsToSearch(), juce::FileSearchPath (folder.getFullPathName()) })
    {
        const Node searched (lilv_new_string (world.get(), path.toStringWithSeparator (lv2PathSeparator).toRawUTF8()));
        lilv_world_set_option (world.get(), LILV_OPTION_LV2_PATH, searched.get());
        lilv_world_load_all (world.get());
    }

    const Node pluginUri (lilv_new_uri (world.get(), uri.toRawUTF8()));
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), pluginUri.get());
    return plugin != nullptr ? folderOf (lilv_plugin_get_bundle_uri (plugin)) : juce::File();
}

juce::String lv2Identifier (juce::AudioPluginFormat& format, const juce::File& bundle, juce::String& error)
{
    const auto uris = pluginsDeclaredBy (bundle);
    if (uris.size() != 1)
    {
        error = bundle.getFullPathName() + (uris.isEmpty() ? " declares no LV2 plug-in" : " declares several LV2 plug-ins: " + uris.joinIntoString (", "));
        return {};
    }

    // Brings the bundle into the host's world.
    const auto folder = bundle.getParentDirectory();
    format.searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), false, false);

    auto& lv2 = dynamic_cast<juce::LV2PluginFormat&> (format);
    if (const auto hosted = bundleHostedFrom (lv2, folder, uris[0]); hosted != bundle)
    {
        error = "the LV2 host would load " + uris[0] + " from " + hosted.getFullPathName() + ", not from " + bundle.getFullPathName();
        return {};
    }
    return uris[0];
}
#endif

// What the format finds a plug-in by: a VST3 by its module, an LV2 by its URI.
juce::String identifierOf (juce::AudioPluginFormat& format, const Bundle& bundle, juce::String& error)
{
#if JUCE_PLUGINHOST_LV2
    if (bundle.format == Format::lv2)
        return lv2Identifier (format, juce::File (bundle.path), error);
#endif
    juce::ignoreUnused (error);
    return moduleToOpen (bundle.path);
}

std::unique_ptr<juce::PluginDescription> describeWith (juce::AudioPluginFormat& format, const Bundle& bundle, juce::String& error)
{
    const auto identifier = identifierOf (format, bundle, error);
    if (identifier.isEmpty())
        return nullptr;

    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, identifier);
    if (types.isEmpty())
    {
        error = "no " + format.getName() + " plug-in found in " + bundle.path;
        return nullptr;
    }
    return std::make_unique<juce::PluginDescription> (*types[0]);
}
} // namespace

std::unique_ptr<juce::PluginDescription> describe (const Bundle& bundle, juce::String& error)
{
    const auto format = formatOf (bundle.format, error);
    return format == nullptr ? nullptr : describeWith (*format, bundle, error);
}

std::unique_ptr<juce::PluginDescription> describe (const Bundle& bundle)
{
    juce::String error;
    return describe (bundle, error);
}

std::unique_ptr<juce::AudioPluginInstance> load (const Bundle& bundle, double sampleRate, int blockSize, juce::String& error)
{
    const auto format = formatOf (bundle.format, error);
    const auto description = format == nullptr ? nullptr : describeWith (*format, bundle, error);
    if (description == nullptr)
        return nullptr;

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
