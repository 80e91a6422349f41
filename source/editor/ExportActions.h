#pragma once

#include <juce_core/juce_core.h>

// Where exports go and what the save dialog asks. The actions themselves are
// operations of the editor (exportToFile, openSaveDialog, exportForDrag,
// showExportFolder), defined in ExportActions.cpp.
namespace pelmora
{
// Documents / Tarnwick / Pelmora Exports.
juce::File defaultExportFolder();

// The temporary folder's "TWK Pelmora" folder, where drags write their files.
juce::File dragExportFolder();

// ".wav" or ".mid".
juce::String exportExtension (bool wav);

// What the save dialog is opened with.
struct SaveDialogRequest
{
    juce::String title;     // "Save the loop as WAV" / "Save the loop as MIDI"
    juce::File initialFile; // folder / generated name with extension
    juce::String pattern;   // "*.wav" / "*.mid"
};
} // namespace pelmora
