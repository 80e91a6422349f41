#include "ExportActions.h"

#include "Editor.h"
#include "export/ExportNaming.h"
#include "export/LoopRender.h"
#include "export/MidiWriter.h"
#include "export/WavWriter.h"
#include "vocabulary/ParameterIds.h"

namespace pelmora
{
juce::File defaultExportFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Tarnwick")
        .getChildFile ("Pelmora Exports");
}

juce::File dragExportFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("TWK Pelmora");
}

juce::String exportExtension (bool wav)
{
    return wav ? ".wav" : ".mid";
}

double Editor::exportBpm() const
{
    return exportTempo (processor.playState.hostBpm.load(),
                        processor.parameters.getRawParameterValue (ids::bpm)->load());
}

juce::File Editor::exportFolder() const
{
    return lastSaveFolder.isDirectory() ? lastSaveFolder : defaultExportFolder();
}

juce::File Editor::exportToFile (const juce::File& file, bool wav, int part)
{
    const auto settings = soloCopy (processor.currentSettings(), part);
    const double bpm = exportBpm();

    bool ok = false;
    if (wav)
    {
        const double sampleRate = processor.getSampleRate() > 0.0 ? processor.getSampleRate() : 48000.0;
        ok = writeWav (file, renderLoop (settings, processor.currentMix(), bpm, sampleRate), sampleRate);
    }
    else
    {
        ok = writeMidi (file, buildMidi (settings, bpm));
    }

    showStatus ((ok ? "Saved " : "Could not write ") + file.getFileName());

    return ok ? file : juce::File();
}

SaveDialogRequest Editor::saveDialogRequest (bool wav) const
{
    const auto name = fileName (processor.currentSettings(), exportPart, exportBpm()) + exportExtension (wav);
    return { wav ? "Save the loop as WAV" : "Save the loop as MIDI",
             exportFolder().getChildFile (name),
             wav ? "*.wav" : "*.mid" };
}

void Editor::openSaveDialog (bool wav)
{
    exportFolder().createDirectory();

    const auto request = saveDialogRequest (wav);
    const int part = exportPart;
    juce::Component::SafePointer<Editor> safeThis (this);

    launchSaveDialog (request, [safeThis, wav, part] (const juce::File& chosen) {
        if (safeThis != nullptr)
            safeThis->saveChosenFile (chosen, wav, part);
    });
}

void Editor::saveChosenFile (const juce::File& chosen, bool wav, int part)
{
    if (chosen == juce::File())
        return;

    const auto saved = exportToFile (chosen.withFileExtension (exportExtension (wav)), wav, part);
    if (saved.existsAsFile())
        lastSaveFolder = saved.getParentDirectory();
}

void Editor::launchSaveDialog (const SaveDialogRequest& request, std::function<void (const juce::File&)> onChosen)
{
    chooser = std::make_unique<juce::FileChooser> (request.title, request.initialFile, request.pattern, true, false, nullptr);

    const int chooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
        | juce::FileBrowserComponent::warnAboutOverwriting;

    chooser->launchAsync (chooserFlags, [onChosen = std::move (onChosen)] (const juce::FileChooser& fc) {
        onChosen (fc.getResult());
    });
}

juce::File Editor::exportForDrag (bool wav)
{
    const auto file = dragExportFolder().getChildFile (fileName (processor.currentSettings(), exportPart, exportBpm())
                                                       + exportExtension (wav));
    return exportToFile (file, wav, exportPart);
}

void Editor::showExportFolder()
{
    const auto folder = exportFolder();
    folder.createDirectory();
    openInFileManager (folder);
}

void Editor::openInFileManager (const juce::File& folder)
{
    folder.startAsProcess();
}
} // namespace pelmora
