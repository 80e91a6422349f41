#pragma once

#include "EditorZoom.h"
#include "editor/ui/ArrowButton.h"
#include "editor/ui/AudioOutputNotice.h"
#include "editor/ui/ExportButton.h"
#include "editor/ui/Knob.h"
#include "editor/ui/LedMeter.h"
#include "editor/ui/PartSwitch.h"
#include "editor/ui/Selector.h"
#include "editor/ui/Stepper.h"
#include "ExportActions.h"
#include "processor/Processor.h"
#include "stage/StageView.h"
#include "theme/LookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

namespace pelmora
{
// The plug-in window: a 1120 x 744 editor with the stage at the top, the four
// part columns and the groove column in the middle and the loop/export bar at
// the bottom. One child, Content, paints everything that is not a control and
// holds every control, always laid out at 1120 x 744 and magnified by the
// user's zoom (75 to 200 %: the corner resizer, or the menu on a right-click
// on the header). A host's scale comes on top, as the editor's own transform.
// A 30 Hz timer keeps the stage, the transport button and the meter up to date.
//
// The controls are public so that tests can reach them; nothing else should.
class Editor : public juce::AudioProcessorEditor,
               public juce::Timer
{
public:
    // The zoom is remembered in zoomSettings; an empty file remembers nothing.
    explicit Editor (Processor& processorToEdit, const juce::File& zoomSettings = zoom::defaultSettingsFile());
    ~Editor() override;

    void resized() override;
    void timerCallback() override;

    // Transport button text ("IN SYNC", "PLAY" or "STOP") and enabled state, and the Tempo knob's dim state.
    void updateTransportLabel();

    // The window's size over its size at 100 %, and a new one (kept within
    // 75..200 % and remembered for the next editor opened).
    float currentZoom() const noexcept;
    void setZoom (float newZoom);

    // The largest zoom at which the window fits the screen it is on, at most 200 %.
    float largestZoomOnScreen() const;

    // The zoom menu (75 % to 200 %), shown at a point on the screen.
    void showZoomMenu (juce::Point<int> screenPosition);

    // Editor actions.
    void togglePreview();
    void stageClicked();
    void selectExportPart (int part);

    // RANDOM and the arrows beside it, Back and Forward, which also answer
    // Ctrl+Z and Ctrl+Shift+Z (Cmd on a Mac) while the editor has the keyboard
    // focus. The arrows are greyed while there is nothing to go to.
    void randomClicked();
    void goBack();
    void goForward();
    void updateHistoryButtons();
    bool keyPressed (const juce::KeyPress& key) override;

    // Keeping a part (its index) or the chords (RandomKeeps::chords) out of RANDOM,
    // from the menu of the part's switch or of the CHORDS caption.
    void showKeepMenu (int keep);
    void setKept (int keep, bool kept);

    // Export actions: write one export and report it in the status line; the
    // file on success, an empty file on failure.
    juce::File exportToFile (const juce::File& file, bool wav, int part);
    void openSaveDialog (bool wav);
    juce::File exportForDrag (bool wav);
    void showExportFolder();

    // The folder the dialog and SHOW FOLDER open: the last folder saved into
    // while it exists, else the default export folder.
    juce::File exportFolder() const;

    // The tempo exports use: the host's when it gives one, else the Tempo parameter.
    double exportBpm() const;

    // What the save dialog shows for a WAV or MIDI export right now.
    SaveDialogRequest saveDialogRequest (bool wav) const;

    // Where a chosen file ends up: extension replaced, exported, folder remembered.
    void saveChosenFile (const juce::File& chosen, bool wav, int part);

    // Paints the background, header, panels, dividers, captions and the status line.
    class Content : public juce::Component
    {
    public:
        explicit Content (Editor& ownerEditor) : owner (ownerEditor) {}
        void paint (juce::Graphics& g) override;
        // A right-click on the header opens the zoom menu, on the CHORDS caption the keep menu.
        void mouseDown (const juce::MouseEvent& e) override;

        Editor& owner;

    private:
        JUCE_DECLARE_NON_COPYABLE (Content)
    };

    Processor& processor;
    zoom::Memory zoomMemory;
    zoom::Constrainer zoomConstrainer;
    bool zoomKept = false; // from the first size on, every new size is remembered
    theme::LookAndFeel lookAndFeel;
    Content content { *this };
    std::unique_ptr<juce::Drawable> logo;
    juce::TextButton playButton { "PLAY" };
    juce::TextButton randomButton { "RANDOM" };
    ui::ArrowButton backButton { "Back", ui::ArrowButton::Direction::back };
    ui::ArrowButton forwardButton { "Forward", ui::ArrowButton::Direction::forward };
    ui::Selector lightsSelector;
    ui::Selector barsSelector;
    StageView stage;
    std::array<ui::PartSwitch, 4> partToggles;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> partToggleAttachments;
    std::array<std::unique_ptr<Stepper>, 4> soundSteppers;
    std::array<std::unique_ptr<Stepper>, 4> rhythmSteppers;
    std::array<std::unique_ptr<ui::Knob>, 4> levelKnobs;
    Stepper chordsStepper;
    Stepper keyStepper;
    ui::Knob tempoKnob, swingKnob, spaceKnob, volumeKnob;
    ui::LedMeter meter;
    std::unique_ptr<ui::AudioOutputNotice> audioNotice; // in the standalone app only
    std::array<juce::TextButton, 5> exportPartButtons;
    int exportPart = 0;
    ExportButton wavButton { "WAV" }, midiButton { "MIDI" };
    juce::TextButton showFolderButton { "SHOW FOLDER" };
    juce::String statusText { initialStatusText };
    juce::File lastSaveFolder;
    std::unique_ptr<juce::FileChooser> chooser;
    juce::Random random;
    juce::TooltipWindow tooltipWindow { this, 600 };

    static constexpr const char* initialStatusText = "Click to save, or drag WAV / MIDI straight into your DAW.";
    static constexpr const char* everythingKeptText = "Everything is kept, so RANDOM changes nothing.";

protected:
    // Shows the save dialog for the request and calls back with the chosen
    // file (an empty file when cancelled). Runs JUCE's native file chooser.
    virtual void launchSaveDialog (const SaveDialogRequest& request,
                                   std::function<void (const juce::File&)> onChosen);

    // Opens the folder in the system's file manager.
    virtual void openInFileManager (const juce::File& folder);

private:
    void buildHeaderControls();
    void buildPartColumns();
    void buildGrooveColumn();
    void buildExportBar();
    void updateKeepMarks();
    void showStatus (const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace pelmora
