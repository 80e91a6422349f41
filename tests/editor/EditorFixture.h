#pragma once

#include "editor/Editor.h"
#include "gui/GuiTestSupport.h"
#include "hosting/HostedPlugin.h"
#include "processor/Processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace pelmora::test
{
using hosting::ControlledPlayHead;

// An editor that never opens a native dialog or a file manager: it records
// what it was asked to show and keeps the dialog's callback for the test.
class TestEditor : public Editor
{
public:
    using Editor::Editor;

    std::vector<SaveDialogRequest> dialogs;
    std::function<void (const juce::File&)> pendingChoice;
    juce::Array<juce::File> openedFolders;

protected:
    void launchSaveDialog (const SaveDialogRequest& request, std::function<void (const juce::File&)> onChosen) override
    {
        dialogs.push_back (request);
        pendingChoice = std::move (onChosen);
    }

    void openInFileManager (const juce::File& folder) override { openedFolders.add (folder); }
};

// Records the gestures and value changes of every parameter in one string, in
// the order they happen: "<id>(" begin, "<id>v" value, "<id>)" end, separated by spaces.
class GestureLog : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureLog (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureLog() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    juce::StringArray entries;

private:
    juce::String idOf (int index) const
    {
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return withId->paramID;
        return juce::String (index);
    }

    void parameterValueChanged (int index, float) override { entries.add (idOf (index) + "v"); }
    void parameterGestureChanged (int index, bool starting) override { entries.add (idOf (index) + (starting ? "(" : ")")); }

    juce::AudioProcessor& processor;
};

// A prepared processor, its editor as a window on the (virtual) desktop, and a
// play head the test drives. Blocks are rendered on the test's thread.
struct EditorFixture : public ::testing::Test
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    Processor processor;
    ControlledPlayHead playHead;
    std::unique_ptr<TestEditor> editor;
    // The zoom's settings file of this test alone: every test opens at 100 %.
    const juce::File zoomSettings = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                        .getChildFile ("pelmora-zoom-" + juce::Uuid().toString() + ".settings");
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;

    void SetUp() override
    {
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, blockSize);
        playHead.set (false, {}, {});
        openEditor();
    }

    void TearDown() override
    {
        closeEditor();
        zoomSettings.deleteFile();
    }

    void openEditor()
    {
        editor = std::make_unique<TestEditor> (processor, zoomSettings);
        editor->setTopLeftPosition (30, 30);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        pumpMessages (20);
    }

    void closeEditor()
    {
        if (editor != nullptr)
            editor->removeFromDesktop();
        editor.reset();
    }

    // Renders the given time of audio; returns its peak.
    float render (double seconds)
    {
        float peak = 0.0f;
        const int blocks = (int) std::ceil (seconds * sampleRate / blockSize);
        for (int i = 0; i < blocks; ++i)
        {
            processor.processBlock (block, midi);
            peak = std::max (peak, block.getMagnitude (0, blockSize));
        }
        return peak;
    }

    // The host's transport: playing or stopped, with or without a tempo.
    void host (bool playing, juce::Optional<double> bpm = {})
    {
        playHead.set (playing, bpm, 0.0);
        processor.processBlock (block, midi);
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.parameters.getParameter (id); }
    float plainValue (const juce::String& id) { return processor.parameters.getRawParameterValue (id)->load(); }

    void click (juce::Component& c) { Mouse::click (c, c.getLocalBounds().toFloat().getCentre()); }
};

// <build>/editor-images/<name>.png
void saveEditorPng (juce::Component& editor, const juce::String& name);
} // namespace pelmora::test
