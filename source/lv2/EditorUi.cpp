#include "EditorUi.h"

#include "Features.h"

#include <lv2/instance-access/instance-access.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace pelmora::lv2
{
// Holds the editor in the host's window, at the host's scale, and follows
// its size when the user zooms it.
class EditorUi::Window : public juce::Component
{
public:
    Window (Processor& p, float scale, void* parentWindow) : processor (p), editor (p.createEditorIfNeeded())
    {
        if (scale != 1.0f)
            editor->setScaleFactor (scale);
        addAndMakeVisible (*editor);

        fitEditor();
        setOpaque (true);
        addToDesktop (0, parentWindow);
        setVisible (true);
    }

    ~Window() override
    {
        processor.editorBeingDeleted (editor.get());
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    void childBoundsChanged (juce::Component*) override
    {
        fitEditor();
        if (onResized != nullptr)
            onResized();
    }

    std::function<void()> onResized;

private:
    void fitEditor()
    {
        const auto area = getLocalArea (editor.get(), editor->getLocalBounds());
        setSize (area.getWidth(), area.getHeight());
    }

    Processor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

std::unique_ptr<EditorUi> EditorUi::create (const LV2_Feature* const* features, LV2UI_Write_Function write,
                                            LV2UI_Controller controller)
{
    auto* plugin = featureData<PluginInstance*> (features, LV2_INSTANCE_ACCESS_URI);
    auto* parentWindow = featureData<void*> (features, LV2_UI__parent);
    if (plugin == nullptr || parentWindow == nullptr || write == nullptr)
        return nullptr;
    // one window per instance: the editor it would show is already another's
    if (plugin->getProcessor().getActiveEditor() != nullptr)
        return nullptr;

    HostSide host { write, controller, parentWindow, featureData<const LV2UI_Resize*> (features, LV2_UI__resize),
                    featureData<const LV2UI_Touch*> (features, LV2_UI__touch), 1.0f };

    if (const auto* map = featureData<const LV2_URID_Map*> (features, LV2_URID__map))
        if (const auto scale = numericOption (featureData<const LV2_Options_Option*> (features, LV2_OPTIONS__options),
                                              *map, LV2_UI__scaleFactor);
            scale.has_value() && std::isfinite (*scale))
            host.scale = (float) std::clamp (*scale, 0.5, 4.0);

    return std::make_unique<EditorUi> (*plugin, host);
}

EditorUi::EditorUi (PluginInstance& p, const HostSide& hostSide) : plugin (p), host (hostSide)
{
    window = std::make_unique<Window> (plugin.getProcessor(), host.scale, host.parentWindow);

    for (int i = 0; i < ids::numParameters; ++i)
        plugin.getParameterPorts().parameter (i).addListener (this);

    const auto tellHostTheSize = [this] {
        if (host.resize != nullptr && host.resize->ui_resize != nullptr)
            host.resize->ui_resize (host.resize->handle, window->getWidth(), window->getHeight());
    };
    tellHostTheSize();
    window->onResized = tellHostTheSize;
}

EditorUi::~EditorUi()
{
    for (int i = 0; i < ids::numParameters; ++i)
        plugin.getParameterPorts().parameter (i).removeListener (this);
    window.reset();
}

LV2UI_Widget EditorUi::widget() const
{
    return window->getWindowHandle();
}

int EditorUi::idle()
{
    plugin.getParameterPorts().updateParameters();
    messageLoop.dispatch();
    return 0;
}

void EditorUi::portEvent (uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    const auto& ports = plugin.getPorts().ports;
    if (format != 0 || bufferSize != sizeof (float) || buffer == nullptr || port >= ports.size()
        || ports[port].role != PortRole::parameter)
        return;

    float value = 0.0f;
    std::memcpy (&value, buffer, sizeof (float));
    if (! std::isfinite (value))
        return;

    const int index = ports[port].parameter;
    auto& parameterPorts = plugin.getParameterPorts();
    parameterPorts.noteHostValue (index, value);

    auto& parameter = parameterPorts.parameter (index);
    const float normalised = parameter.convertTo0to1 (parameterPorts.held (index, value));
    if (parameter.getValue() != normalised)
    {
        const juce::ScopedValueSetter<bool> fromHost (applyingHostValue, true);
        parameter.setValueNotifyingHost (normalised);
    }
}

bool EditorUi::cameFromThisWindow() const
{
    return ! applyingHostValue && ! plugin.getParameterPorts().isUpdatingParameters()
        && juce::MessageManager::existsAndIsCurrentThread();
}

void EditorUi::parameterValueChanged (int parameterIndex, float)
{
    if (! cameFromThisWindow())
        return;

    auto& parameterPorts = plugin.getParameterPorts();
    const auto& parameter = parameterPorts.parameter (parameterIndex);
    const float plain = parameter.convertFrom0to1 (parameter.getValue());
    if (plain == parameterPorts.hostValue (parameterIndex))
        return;

    parameterPorts.noteHostValue (parameterIndex, plain);
    host.write (host.controller, portOf (parameterIndex), sizeof (float), 0, &plain);
}

void EditorUi::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (host.touch != nullptr && host.touch->touch != nullptr && cameFromThisWindow())
        host.touch->touch (host.touch->handle, portOf (parameterIndex), gestureIsStarting);
}
} // namespace pelmora::lv2
