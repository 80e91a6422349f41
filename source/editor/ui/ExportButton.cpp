#include "ExportButton.h"

namespace pelmora
{
void ExportButton::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    juce::TextButton::mouseDown (e);
}

void ExportButton::mouseDrag (const juce::MouseEvent& e)
{
    // The button's own drag handling is left out on purpose: the press stays
    // down, and the release decides between click and drag through `dragging`.
    if (dragging || e.getDistanceFromDragStart() < dragThreshold || ! dragFileProvider)
        return;

    dragging = true;
    const auto file = dragFileProvider();
    if (file.existsAsFile())
        startExternalDrag (file);
}

void ExportButton::clicked()
{
    if (! dragging && clickAction)
        clickAction();

    dragging = false;
}

void ExportButton::startExternalDrag (const juce::File& file)
{
    juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, this, nullptr);
}
} // namespace pelmora
