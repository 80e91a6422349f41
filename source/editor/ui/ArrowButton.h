#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pelmora::ui
{
// A small button showing a back or forward arrow where a text button shows its
// text, on the same surface; the arrow is greyed while the button is disabled.
class ArrowButton : public juce::Button
{
public:
    enum class Direction
    {
        back,
        forward
    };

    ArrowButton (const juce::String& name, Direction direction);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    // The arrow's colour: the text buttons' dim text, greyed when disabled.
    juce::Colour arrowColour() const;

private:
    Direction direction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowButton)
};
} // namespace pelmora::ui
