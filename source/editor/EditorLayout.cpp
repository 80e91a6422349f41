#include "Editor.h"
#include "EditorLayout.h"
#include "vocabulary/ParameterIds.h"

#include <cmath>

namespace pelmora
{
void Editor::resized()
{
    using namespace layout;

    // The content keeps its layout at 100 %, magnified; it covers the window
    // whole even where the window's size is a pixel off the exact shape.
    const float zoomNow = currentZoom();
    content.setTransform (juce::AffineTransform::scale (zoomNow));
    content.setBounds (0, 0, (int) std::ceil ((float) getWidth() / zoomNow - 1.0e-3f),
                       (int) std::ceil ((float) getHeight() / zoomNow - 1.0e-3f));
    if (zoomKept)
        zoomMemory.remember (zoomNow);

    backButton.setBounds (646, 12, 30, 32);
    forwardButton.setBounds (678, 12, 30, 32);
    randomButton.setBounds (716, 12, 104, 32);
    lightsSelector.setBounds (828, 12, 140, 32);
    playButton.setBounds (976, 12, 130, 32);
    if (audioNotice != nullptr)
        audioNotice->setBounds (296, 17, 340, 22); // in the header, clear of the title and of the arrows
    stage.setBounds (stagePanel.reduced (12));

    for (size_t p = 0; p < partToggles.size(); ++p)
    {
        const int x = columnX[p];
        const int width = columnWidth[p];
        partToggles[p].setBounds (x, 460, 120, 24);
        soundSteppers[p]->setBounds (x, 504, width, 28);
        rhythmSteppers[p]->setBounds (x, 552, width, 28);
        levelKnobs[p]->setBounds (p == ids::stabsPart ? 766 : x + 46, 584, 94, 92);
    }

    chordsStepper.setBounds (606, 600, 152, 28);
    keyStepper.setBounds (606, 646, 100, 28);
    tempoKnob.setBounds (868, 484, 100, 92);
    swingKnob.setBounds (972, 484, 100, 92);
    spaceKnob.setBounds (868, 582, 100, 92);
    volumeKnob.setBounds (972, 582, 100, 92);
    meter.setBounds (1080, 490, 14, 176);

    barsSelector.setBounds (72, barControlY, 230, barControlHeight);
    for (size_t i = 0; i < exportPartButtons.size(); ++i)
        exportPartButtons[i].setBounds (380 + 62 * (int) i, barControlY, 60, barControlHeight);
    wavButton.setBounds (698, barControlY, 60, barControlHeight);
    midiButton.setBounds (762, barControlY, 60, barControlHeight);
    showFolderButton.setBounds (barPanel.getRight() - 128, barControlY, 114, barControlHeight);
}
} // namespace pelmora
