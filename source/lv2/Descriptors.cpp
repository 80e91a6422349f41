// The module's two entry points: the plug-ins (lv2_descriptor) and their windows
// (lv2ui_descriptor), one of each per plug-in of the bundle.
#include "EditorUi.h"
#include "PluginInstance.h"

#include <lv2/state/state.h>

#include <cstring>
#include <deque>

namespace pelmora::lv2
{
namespace
{
PluginInstance& instanceOf (LV2_Handle handle)
{
    return *static_cast<PluginInstance*> (handle);
}

EditorUi& uiOf (LV2UI_Handle handle)
{
    return *static_cast<EditorUi*> (handle);
}

const PluginPorts* pluginWithUri (const char* uri)
{
    for (const auto* plugin : bundlePlugins())
        if (uri != nullptr && plugin->uri == juce::String::fromUTF8 (uri))
            return plugin;
    return nullptr;
}

LV2_Handle instantiate (const LV2_Descriptor* descriptor, double sampleRate, const char*,
                        const LV2_Feature* const* features)
{
    try
    {
        if (const auto* plugin = pluginWithUri (descriptor->URI))
            return PluginInstance::create (*plugin, sampleRate, features).release();
    }
    catch (...)
    {
    }
    return nullptr;
}

const LV2_State_Interface stateInterface {
    [] (LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t, const LV2_Feature* const*) {
        return instanceOf (instance).save (store, handle);
    },
    [] (LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t,
        const LV2_Feature* const*) { return instanceOf (instance).restore (retrieve, handle); }
};

const void* extensionData (const char* uri)
{
    return std::strcmp (uri, LV2_STATE__interface) == 0 ? &stateInterface : nullptr;
}

LV2UI_Handle instantiateUi (const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                            LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    try
    {
        if (auto ui = EditorUi::create (features, write, controller))
        {
            *widget = ui->widget();
            return ui.release();
        }
    }
    catch (...)
    {
    }
    return nullptr;
}

const LV2UI_Idle_Interface idleInterface { [] (LV2UI_Handle ui) { return uiOf (ui).idle(); } };

const void* uiExtensionData (const char* uri)
{
    return std::strcmp (uri, LV2_UI__idleInterface) == 0 ? &idleInterface : nullptr;
}

// The descriptors hold their URIs, so they are made once and never move.
struct Descriptors
{
    std::deque<std::string> uris;
    std::vector<LV2_Descriptor> plugins;
    std::vector<LV2UI_Descriptor> uis;

    Descriptors()
    {
        for (const auto* plugin : bundlePlugins())
        {
            const auto* uri = uris.emplace_back (plugin->uri.toStdString()).c_str();
            plugins.push_back ({ uri, instantiate,
                                 [] (LV2_Handle instance, uint32_t port, void* data) { instanceOf (instance).connect (port, data); },
                                 [] (LV2_Handle instance) { instanceOf (instance).activate(); },
                                 [] (LV2_Handle instance, uint32_t numSamples) { instanceOf (instance).run (numSamples); },
                                 [] (LV2_Handle) {},
                                 [] (LV2_Handle instance) { delete &instanceOf (instance); },
                                 extensionData });

            const auto* ui = uris.emplace_back (uiUri (*plugin).toStdString()).c_str();
            uis.push_back ({ ui, instantiateUi, [] (LV2UI_Handle handle) { delete &uiOf (handle); },
                             [] (LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
                                 uiOf (handle).portEvent (port, size, format, buffer);
                             },
                             uiExtensionData });
        }
    }
};

const Descriptors& descriptors()
{
    static const Descriptors all;
    return all;
}
} // namespace
} // namespace pelmora::lv2

extern "C"
{
    LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
    {
        const auto& plugins = pelmora::lv2::descriptors().plugins;
        return index < plugins.size() ? &plugins[index] : nullptr;
    }

    LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
    {
        const auto& uis = pelmora::lv2::descriptors().uis;
        return index < uis.size() ? &uis[index] : nullptr;
    }
}
