#include "Editor.h"

#include "EditorLayout.h"
#include "core/Names.h"
#include "theme/Palette.h"
#include "vocabulary/ParameterIds.h"

#include <BinaryData.h>

namespace pelmora
{
namespace
{
juce::Colour levelTint (int part)
{
    return part == ids::stabsPart ? theme::green : theme::accent;
}
} // namespace

Editor::Editor (Processor& processorToEdit, const juce::File& zoomSettings)
    : juce::AudioProcessorEditor (processorToEdit),
      processor (processorToEdit),
      zoomMemory (zoomSettings),
      zoomConstrainer (layout::editorBounds, [this] { return largestZoomOnScreen(); }),
      lightsSelector (processorToEdit.parameters, ids::lights, { "FULL", "CALM" }),
      barsSelector (processorToEdit.parameters, ids::bars, { "1 BAR", "2 BARS", "4 BARS" }),
      stage (StageSource::of (processorToEdit.playState, processorToEdit.parameters)),
      chordsStepper (processorToEdit.parameters, ids::chords, progressionNames()),
      keyStepper (processorToEdit.parameters, ids::key, keyNames()),
      tempoKnob (processorToEdit.parameters, ids::bpm, "Tempo", theme::amber, false),
      swingKnob (processorToEdit.parameters, ids::swing, "Swing", theme::amber, false),
      spaceKnob (processorToEdit.parameters, ids::space, "Space", theme::green, false),
      volumeKnob (processorToEdit.parameters, ids::volume, "Volume", theme::accent, false)
{
    setLookAndFeel (&lookAndFeel);
    tooltipWindow.setLookAndFeel (&lookAndFeel);

    logo = juce::Drawable::createFromImageData (BinaryData::twklogo_svg, (size_t) BinaryData::twklogo_svgSize);

    content.setOpaque (true); // it fills the whole window with the background
    // A click on the background gives the window the keyboard focus (for its keys)
    // without putting a control's focus ring on show.
    content.setWantsKeyboardFocus (true);
    addAndMakeVisible (content);

    buildHeaderControls();
    buildPartColumns();
    buildGrooveColumn();
    buildExportBar();

    if (processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
    {
        audioNotice = std::make_unique<ui::AudioOutputNotice> (processor.playState.blocksRendered);
        content.addChildComponent (*audioNotice);
    }

    // A click anywhere in the window gives it the keyboard focus, for its keys.
    setWantsKeyboardFocus (true);

    setConstrainer (&zoomConstrainer);
    setResizable (true, true);
    setZoom (std::min (zoomMemory.recalled(), std::max (largestZoomOnScreen(), 1.0f)));
    zoomKept = true;
    sendLookAndFeelChange();
    updateTransportLabel();
    updateHistoryButtons();
    updateKeepMarks();
    startTimerHz (30);
}

Editor::~Editor()
{
    stopTimer();
    setLookAndFeel (nullptr);
    tooltipWindow.setLookAndFeel (nullptr);
}

void Editor::buildHeaderControls()
{
    playButton.getProperties().set ("primary", true);
    playButton.setTooltip ("Plays the loop while your DAW is stopped. When the DAW plays, Pelmora follows it.");
    playButton.onClick = [this] { togglePreview(); };

    randomButton.setTooltip ("Pick random sounds, rhythms and chords");
    randomButton.onClick = [this] { randomClicked(); };

    backButton.setTooltip ("Back to the groove before this RANDOM");
    backButton.onClick = [this] { goBack(); };
    forwardButton.setTooltip ("Forward again");
    forwardButton.onClick = [this] { goForward(); };

    stage.onClick = [this] { stageClicked(); };
    stage.setTooltip ("Click the club to start or stop the preview");

    lightsSelector.horizontal = true;
    barsSelector.horizontal = true;

    content.addAndMakeVisible (playButton);
    content.addAndMakeVisible (randomButton);
    content.addAndMakeVisible (backButton);
    content.addAndMakeVisible (forwardButton);
    content.addAndMakeVisible (lightsSelector);
    content.addAndMakeVisible (barsSelector);
    content.addAndMakeVisible (stage);
}

void Editor::buildPartColumns()
{
    auto& state = processor.parameters;

    for (int p = 0; p < ids::numParts; ++p)
    {
        const auto name = partNames()[p];
        auto& toggle = partToggles[(size_t) p];
        toggle.setButtonText (name.toUpperCase());
        toggle.onPopupMenu = [this, p] { showKeepMenu (p); };
        partToggleAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, ids::partOn[p], toggle));

        soundSteppers[(size_t) p].reset (new Stepper (state, ids::partSound[p], soundNames (p)));
        rhythmSteppers[(size_t) p].reset (new Stepper (state, ids::partPattern[p], rhythmNames (p)));
        levelKnobs[(size_t) p].reset (new ui::Knob (state, ids::partLevel[p], "Level", levelTint (p), false));

        content.addAndMakeVisible (toggle);
        content.addAndMakeVisible (*soundSteppers[(size_t) p]);
        content.addAndMakeVisible (*rhythmSteppers[(size_t) p]);
        content.addAndMakeVisible (*levelKnobs[(size_t) p]);
    }
}

void Editor::buildGrooveColumn()
{
    for (juce::Component* c : { static_cast<juce::Component*> (&chordsStepper), static_cast<juce::Component*> (&keyStepper),
                                static_cast<juce::Component*> (&tempoKnob), static_cast<juce::Component*> (&swingKnob),
                                static_cast<juce::Component*> (&spaceKnob), static_cast<juce::Component*> (&volumeKnob),
                                static_cast<juce::Component*> (&meter) })
        content.addAndMakeVisible (c);
}

void Editor::buildExportBar()
{
    static const char* const texts[] = { "LOOP", "KICK", "CLAP", "HATS", "STABS" };

    for (int i = 0; i < (int) exportPartButtons.size(); ++i)
    {
        auto& button = exportPartButtons[(size_t) i];
        const juce::String text (texts[i]);
        button.setButtonText (text);
        button.setClickingTogglesState (false);
        button.setToggleState (i == 0, juce::dontSendNotification);
        button.setTooltip (i == 0 ? juce::String ("Export the whole loop (the parts that are on)")
                                  : "Export only the " + text.toLowerCase());
        button.onClick = [this, i] { selectExportPart (i); };
        content.addAndMakeVisible (button);
    }

    for (auto* button : { &wavButton, &midiButton })
    {
        const bool wav = button == &wavButton;
        button->getProperties().set ("primary", true);
        button->setTooltip (wav ? "Click: save a loop-ready WAV. Drag: drop it straight into your DAW."
                                : "Click: save a MIDI file. Drag: drop it straight into your DAW.");
        button->clickAction = [this, wav] { openSaveDialog (wav); };
        button->dragFileProvider = [this, wav] { return exportForDrag (wav); };
        content.addAndMakeVisible (*button);
    }

    showFolderButton.setTooltip ("Show the export folder");
    showFolderButton.onClick = [this] { showExportFolder(); };
    content.addAndMakeVisible (showFolderButton);
}

void Editor::timerCallback()
{
    stage.tick (juce::Time::getMillisecondCounterHiRes());
    updateTransportLabel();
    meter.setLevel (processor.playState.peakLevel.exchange (0.0f));
}

void Editor::updateTransportLabel()
{
    const auto& playState = processor.playState;

    if (playState.hostPlaying.load())
    {
        playButton.setButtonText ("IN SYNC");
        playButton.setEnabled (false);
    }
    else
    {
        playButton.setEnabled (true);
        playButton.setButtonText (playState.previewOn.load() ? "STOP" : "PLAY");
    }

    tempoKnob.setDim (playState.hostBpm.load() > 0.0);
}
} // namespace pelmora
