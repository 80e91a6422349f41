#include "Editor.h"

namespace pelmora
{
void Editor::togglePreview()
{
    // The editor is the preview switch's only writer, so a load and a store suffice.
    auto& previewOn = processor.playState.previewOn;
    previewOn.store (! previewOn.load());
    updateTransportLabel();
}

void Editor::stageClicked()
{
    if (processor.playState.hostPlaying.load())
        return;

    togglePreview();
}

void Editor::selectExportPart (int part)
{
    exportPart = part;

    for (size_t j = 0; j < exportPartButtons.size(); ++j)
        exportPartButtons[j].setToggleState ((int) j == part, juce::dontSendNotification);
}
} // namespace pelmora
