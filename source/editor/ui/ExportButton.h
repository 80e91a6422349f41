#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace pelmora
{
// A text button that runs a click action, or, when the mouse is dragged 8 px
// or more from where it was pressed, asks for a file and drags it out of the
// plug-in as an external file drag (onto a DAW track, for instance). A press
// becomes a drag at most once, and a press that became a drag never clicks.
class ExportButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    // Makes the file to drag; returns an empty file when none could be made.
    std::function<juce::File()> dragFileProvider;

    // What a click that did not become a drag does.
    std::function<void()> clickAction;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void clicked() override;

    static constexpr int dragThreshold = 8;

protected:
    // Hands the file to the operating system as an external drag (copy only).
    virtual void startExternalDrag (const juce::File& file);

private:
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportButton)
};
} // namespace pelmora
