// Exports from the editor: files and status texts, names, the save dialog's
// proposal and what becomes of the chosen file, SHOW FOLDER and the drag.
#include "EditorFixture.h"

#include "editor/ExportActions.h"
#include "vocabulary/ParameterIds.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdlib>

using namespace pelmora;
using pelmora::test::Mouse;

namespace
{
void setHome (const juce::String& path)
{
#if JUCE_WINDOWS
    _putenv_s ("USERPROFILE", path.toRawUTF8());
#else
    setenv ("HOME", path.toRawUTF8(), 1);
#endif
}

juce::int64 wavFrames (const juce::File& file)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    return reader != nullptr ? reader->lengthInSamples : -1;
}

juce::int64 loopFrames (int bars, double bpm, double sampleRate)
{
    return (juce::int64) std::llround (bars * 4 * 60.0 / bpm * sampleRate);
}

// Exports go into a home folder of the test's own, so Documents is never the user's.
struct ExportFixture : public pelmora::test::EditorFixture
{
    juce::TemporaryFile home;
    juce::String savedHome;

    void SetUp() override
    {
        if (auto* h = std::getenv ("HOME"))
            savedHome = h;
        ASSERT_TRUE (home.getFile().createDirectory());
        setHome (home.getFile().getFullPathName());
        EditorFixture::SetUp();
        parameter (ids::bars).setValueNotifyingHost (parameter (ids::bars).convertTo0to1 (0.0f)); // 1 bar: quick renders
    }

    void TearDown() override
    {
        EditorFixture::TearDown();
        setHome (savedHome);
        home.getFile().deleteRecursively();
    }

    juce::File documentsExports() const
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Tarnwick").getChildFile ("Pelmora Exports");
    }
};
} // namespace

TEST_F (ExportFixture, DefaultFolderIsInsideTheTestsOwnDocuments)
{
    EXPECT_TRUE (defaultExportFolder().isAChildOf (home.getFile()));
    EXPECT_EQ (defaultExportFolder(), documentsExports());
    EXPECT_EQ (dragExportFolder(), juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("TWK Pelmora"));
}

TEST_F (ExportFixture, ExportToFileWritesEveryKindAndReportsIt)
{
    const auto folder = home.getFile().getChildFile ("out");
    for (bool wav : { true, false })
        for (int part = 0; part <= 4; ++part)
        {
            const auto file = folder.getChildFile ("part " + juce::String (part) + exportExtension (wav));
            const auto written = editor->exportToFile (file, wav, part);
            EXPECT_EQ (written, file) << part;
            EXPECT_GT (file.getSize(), 40) << part;
            EXPECT_EQ (editor->statusText, "Saved " + file.getFileName());
            if (wav)
            {
                EXPECT_EQ (wavFrames (file), loopFrames (1, 124.0, sampleRate)) << part;
            }
        }
}

TEST_F (ExportFixture, AnUnwritableTargetSaysSoAndReturnsNoFile)
{
    const auto blocker = home.getFile().getChildFile ("a file");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));

    for (bool wav : { true, false })
    {
        const auto target = blocker.getChildFile ("loop" + exportExtension (wav));
        EXPECT_EQ (editor->exportToFile (target, wav, 0), juce::File());
        EXPECT_EQ (editor->statusText, "Could not write loop" + exportExtension (wav));
    }
}

TEST_F (ExportFixture, SoloExportOfAPartThatIsOffStillHasItsSound)
{
    parameter (ids::stabOn).setValueNotifyingHost (0.0f);
    const auto file = editor->exportToFile (home.getFile().getChildFile ("stabs.wav"), true, 4);
    ASSERT_TRUE (file.existsAsFile());

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    EXPECT_GT (audio.getMagnitude (0, audio.getNumSamples()), 0.01f);
}

TEST_F (ExportFixture, TheDialogProposesTheDefaultFolderAndTheGeneratedName)
{
    click (editor->wavButton);
    ASSERT_EQ (editor->dialogs.size(), 1u);
    const auto& wav = editor->dialogs.back();
    EXPECT_EQ (wav.title, "Save the loop as WAV");
    EXPECT_EQ (wav.pattern, "*.wav");
    EXPECT_EQ (wav.initialFile, documentsExports().getChildFile ("TWK Pelmora Loop Am 124 BPM.wav"));
    EXPECT_TRUE (documentsExports().isDirectory());

    click (editor->exportPartButtons[4]);
    click (editor->midiButton);
    ASSERT_EQ (editor->dialogs.size(), 2u);
    EXPECT_EQ (editor->dialogs.back().title, "Save the loop as MIDI");
    EXPECT_EQ (editor->dialogs.back().pattern, "*.mid");
    EXPECT_EQ (editor->dialogs.back().initialFile.getFileName(), "TWK Pelmora Stabs Am 124 BPM.mid");
}

TEST_F (ExportFixture, HostTempoNamesTheFileRoundedAndRendersAtTheExactTempo)
{
    host (true, 127.6);
    EXPECT_EQ (editor->saveDialogRequest (true).initialFile.getFileName(), "TWK Pelmora Loop Am 128 BPM.wav");

    const auto file = editor->exportToFile (home.getFile().getChildFile ("host.wav"), true, 0);
    EXPECT_EQ (wavFrames (file), loopFrames (1, 127.6, sampleRate));
}

TEST_F (ExportFixture, TheChosenFileGetsTheRightExtensionAndItsFolderIsRemembered)
{
    const auto elsewhere = home.getFile().getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());

    click (editor->exportPartButtons[1]); // the dialog remembers KICK even if the selection changes meanwhile
    click (editor->wavButton);
    click (editor->exportPartButtons[0]);
    ASSERT_TRUE (editor->pendingChoice);
    editor->pendingChoice (elsewhere.getChildFile ("my loop.mid"));

    const auto saved = elsewhere.getChildFile ("my loop.wav");
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_FALSE (elsewhere.getChildFile ("my loop.mid").exists());
    EXPECT_EQ (editor->statusText, "Saved my loop.wav");
    EXPECT_EQ (editor->lastSaveFolder, elsewhere);

    // the next dialog and SHOW FOLDER use that folder ...
    click (editor->midiButton);
    EXPECT_EQ (editor->dialogs.back().initialFile.getParentDirectory(), elsewhere);
    click (editor->showFolderButton);
    EXPECT_EQ (editor->openedFolders.getLast(), elsewhere);

    // ... until it is gone
    ASSERT_TRUE (elsewhere.deleteRecursively());
    click (editor->showFolderButton);
    EXPECT_EQ (editor->openedFolders.getLast(), documentsExports());
    EXPECT_TRUE (documentsExports().isDirectory());
}

TEST_F (ExportFixture, CancellingTheDialogChangesNothing)
{
    click (editor->wavButton);
    const auto status = editor->statusText;
    editor->pendingChoice (juce::File());
    EXPECT_EQ (editor->statusText, status);
    EXPECT_EQ (editor->lastSaveFolder, juce::File());
}

TEST_F (ExportFixture, AChoiceArrivingAfterTheEditorClosedDoesNothing)
{
    click (editor->wavButton);
    auto late = editor->pendingChoice;
    closeEditor();
    late (home.getFile().getChildFile ("late.wav"));
    EXPECT_FALSE (home.getFile().getChildFile ("late.wav").exists());
}

TEST_F (ExportFixture, DraggingWavWithKickSelectedWritesTheKickIntoTheDragFolder)
{
    const auto expected = dragExportFolder().getChildFile ("TWK Pelmora Kick 124 BPM.wav");
    expected.deleteFile();

    click (editor->exportPartButtons[1]);
    const auto start = editor->wavButton.getLocalBounds().toFloat().getCentre();
    Mouse::press (editor->wavButton, start);
    Mouse::drag (editor->wavButton, start.translated (4.0f, 0.0f));
    Mouse::drag (editor->wavButton, start.translated (12.0f, -6.0f));
    Mouse::drag (editor->wavButton, start.translated (40.0f, -60.0f));
    Mouse::release (editor->wavButton, start.translated (40.0f, -60.0f));
    test::pumpMessages (50);

    EXPECT_TRUE (expected.existsAsFile());
    EXPECT_EQ (wavFrames (expected), loopFrames (1, 124.0, sampleRate));
    EXPECT_EQ (editor->statusText, "Saved TWK Pelmora Kick 124 BPM.wav");
    EXPECT_TRUE (editor->dialogs.empty());
    EXPECT_EQ (editor->lastSaveFolder, juce::File());
}

TEST_F (ExportFixture, ReopeningShowsLoopAndTheInitialStatusAgain)
{
    click (editor->exportPartButtons[2]);
    editor->exportToFile (home.getFile().getChildFile ("x.mid"), false, 2);
    click (editor->playButton);

    closeEditor();
    openEditor();

    EXPECT_EQ (editor->exportPart, 0);
    EXPECT_TRUE (editor->exportPartButtons[0].getToggleState());
    EXPECT_FALSE (editor->exportPartButtons[2].getToggleState());
    EXPECT_EQ (editor->statusText, Editor::initialStatusText);
    EXPECT_EQ (editor->lastSaveFolder, juce::File());
    EXPECT_EQ (editor->playButton.getButtonText(), "STOP"); // the preview switch lives in the processor
}
