#include "PartSwitch.h"

#include <utility>

namespace pelmora::ui
{
void PartSwitch::mouseDown (const juce::MouseEvent& e)
{
    menuClick = e.mods.isPopupMenu();
    if (! menuClick)
    {
        juce::ToggleButton::mouseDown (e);
        return;
    }

    if (onPopupMenu != nullptr)
        onPopupMenu();
}

void PartSwitch::mouseDrag (const juce::MouseEvent& e)
{
    if (! menuClick)
        juce::ToggleButton::mouseDrag (e);
}

void PartSwitch::mouseUp (const juce::MouseEvent& e)
{
    if (! std::exchange (menuClick, false))
        juce::ToggleButton::mouseUp (e);
}
} // namespace pelmora::ui
