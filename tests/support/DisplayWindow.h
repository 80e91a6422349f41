#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace pelmora::test
{
// A window on the X display, seen and driven as a user would: another program's
// top-level window found by its title, or one made here for a plug-in's window to
// sit in as a host's does; clicked with the pointer (XTest), read back as a picture.
class DisplayWindow
{
public:
    DisplayWindow();
    ~DisplayWindow();

    // Waits up to `timeoutMs` for a window with this title; false if none appears.
    bool waitFor (const char* title, int timeoutMs);

    // Makes a plain top-level window of this size at the screen's corner and shows
    // it; false without a display. Its id is what a plug-in's window is put into.
    bool create (int width, int height);
    unsigned long id() const;
    bool stillOpen();

    // The window's bounds on the screen.
    juce::Rectangle<int> screenBounds();

    // A real button press and release of the first mouse button at a point of the window.
    void click (juce::Point<int> inWindow);

    // Real key presses (XTest) of a letter with Ctrl, and Shift if asked, to whichever
    // window has the keyboard focus.
    void pressWithControl (char letter, bool shift = false);

    // A real drag with the first mouse button, in steps, from one point of the window
    // to another (which may lie outside it).
    void drag (juce::Point<int> from, juce::Point<int> to);

    juce::Image picture();

private:
    struct X11; // Xlib stays out of this header: its macros clash with other code
    std::unique_ptr<X11> x;
};
} // namespace pelmora::test
