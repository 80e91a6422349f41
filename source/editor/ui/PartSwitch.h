#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace pelmora::ui
{
// A part's on/off switch. A right-click (the platform's pop-up menu click) does
// not switch it: it calls onPopupMenu, which shows the part's menu.
class PartSwitch : public juce::ToggleButton
{
public:
    std::function<void()> onPopupMenu;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    bool menuClick = false; // the press under way asked for the menu
};
} // namespace pelmora::ui
