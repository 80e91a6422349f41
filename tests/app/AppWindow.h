#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace pelmora::test
{
// Another program's top-level window on the X display, seen and driven as a user
// would: found by its title, clicked with the pointer (XTest), read back as a picture.
class AppWindow
{
public:
    AppWindow();
    ~AppWindow();

    // Waits up to `timeoutMs` for a window with this title; false if none appears.
    bool waitFor (const char* title, int timeoutMs);
    bool stillOpen();

    // The window's bounds on the screen.
    juce::Rectangle<int> screenBounds();

    // A real button press and release of the first mouse button at a point of the window.
    void click (juce::Point<int> inWindow);

    juce::Image picture();

private:
    struct X11; // Xlib stays out of this header: its macros clash with other code
    std::unique_ptr<X11> x;
};
} // namespace pelmora::test
