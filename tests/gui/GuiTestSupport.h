#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Helpers shared by the GUI tests: message pumping, real mouse and key events,
// images written into the build folder.
namespace pelmora::test
{
// The folder the PNG images go into: <build>/gui-images.
juce::File imageFolder();

// Writes the image as <build>/gui-images/<name>.png.
void savePng (const juce::Image& image, const juce::String& name);

// Renders a component (and its children) into an ARGB image at scale 1.
juce::Image render (juce::Component& component);

// Dispatches pending messages (async updates, modal callbacks) for a while.
void pumpMessages (int milliseconds = 50);

// Dispatches messages until the condition holds (true) or a generous time-out passes (false).
bool pumpUntil (std::function<bool()> condition, int timeoutMilliseconds = 5000);

// Real mouse events, sent through the component's peer-independent input source.
struct Mouse
{
    static void move (juce::Component& target, juce::Point<float> position);
    static void press (juce::Component& target, juce::Point<float> position,
                       juce::ModifierKeys modifiers = {});
    static void drag (juce::Component& target, juce::Point<float> position,
                      juce::ModifierKeys modifiers = {});
    static void release (juce::Component& target, juce::Point<float> position,
                         juce::ModifierKeys modifiers = {});
    static void click (juce::Component& target, juce::Point<float> position,
                       juce::ModifierKeys modifiers = {});
    static void doubleClick (juce::Component& target, juce::Point<float> position);
    // A click of the right button, which opens a context menu.
    static void rightClick (juce::Component& target, juce::Point<float> position);
};

// Sends a key press to the component as its peer would (key listeners, then keyPressed).
bool pressKey (juce::Component& target, const juce::KeyPress& key);

// Pop-up menus: the open one is the modal component while it shows.
bool menuIsOpen();
bool menuIsClosed();
juce::Component* openMenu(); // null when none is open

struct MenuItem
{
    juce::String text;
    bool ticked;
};

// The items of the open menu as its item components report them to accessibility clients.
std::vector<MenuItem> menuItems (juce::Component& menu);

// Chooses item `index` of the open menu with the keyboard (Down moves from no highlight to item 0).
void chooseMenuItem (juce::Component& menu, int index);

// True when the colours are within the tolerance on every channel.
bool near (juce::Colour actual, juce::Colour expected, int tolerance = 3);
} // namespace pelmora::test

namespace pelmora::test
{
// A top-level window on the (virtual) desktop, so children receive events
// through a real peer. It uses the given look-and-feel and clears it on exit.
class Window : public juce::Component
{
public:
    Window (juce::LookAndFeel& lookAndFeel, int width, int height);
    ~Window() override;

    // Adds the component as a visible child at the given bounds.
    void add (juce::Component& child, juce::Rectangle<int> bounds);

    void paint (juce::Graphics& g) override;

    // How often the window has painted; any repaint of a child that is not
    // opaque paints the window too. Paint pending regions with paintNow().
    int paintCount = 0;
    void paintNow();

    // Paints until the window stops painting by itself (mapping, exposure and
    // focus events all repaint it once after it appears).
    void settle();
};
} // namespace pelmora::test
