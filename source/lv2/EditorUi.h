#pragma once

#include "MessageLoop.h"
#include "PluginInstance.h"

#include <lv2/ui/ui.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace pelmora::lv2
{
// The plug-in's own window in an LV2 host (an X11 UI): the editor of the instance
// the host hands over (instance-access), inside the window the host gives
// (ui:parent). The host's UI thread becomes JUCE's message thread while it is
// open and dispatches from idle().
//
// A control turned in the editor reaches the host through its write function
// (between the touch feature's grab and release, so a host that records
// automation records it); a port the host changes moves the editor's control.
class EditorUi : private juce::AudioProcessorParameter::Listener
{
public:
    struct HostSide
    {
        LV2UI_Write_Function write = nullptr;
        LV2UI_Controller controller = nullptr;
        void* parentWindow = nullptr;
        const LV2UI_Resize* resize = nullptr; // optional
        const LV2UI_Touch* touch = nullptr;   // optional
        float scale = 1.0f;
    };

    // Null when the host does not give what the UI needs.
    static std::unique_ptr<EditorUi> create (const LV2_Feature* const* features, LV2UI_Write_Function write,
                                             LV2UI_Controller controller);

    EditorUi (PluginInstance& plugin, const HostSide& host);
    ~EditorUi() override;

    // The window to embed, for the host.
    LV2UI_Widget widget() const;

    void portEvent (uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);
    int idle();

private:
    class Window;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    bool cameFromThisWindow() const;
    uint32_t portOf (int parameter) const { return (uint32_t) plugin.getPorts().parameterPort (parameter); }

    const juce::ScopedJuceInitialiser_GUI juce;
    MessageLoop::HostDrivenScope messageLoop;
    PluginInstance& plugin;
    const HostSide host;
    std::unique_ptr<Window> window;
    bool applyingHostValue = false;
};
} // namespace pelmora::lv2
