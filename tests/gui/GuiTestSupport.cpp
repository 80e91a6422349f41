#include "GuiTestSupport.h"

#include <cstdlib>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

namespace pelmora::test
{
namespace
{
#if JUCE_LINUX
// A host installs its own X error handler; without one, Xlib's default handler
// ends the process on the first harmless error (a window-manager hint that a
// bare virtual display does not know). The tests install one as a host would.
int ignoreXError (void*, void*) { return 0; }

const bool xErrorHandlerInstalled = [] {
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
    {
        using Handler = int (*) (void*, void*);
        if (auto* setHandler = reinterpret_cast<Handler (*) (Handler)> (dlsym (x11, "XSetErrorHandler")))
            setHandler (ignoreXError);
        return true;
    }
    return false;
}();
#endif
} // namespace

juce::File imageFolder()
{
    juce::String build;
    if (auto* fromCtest = std::getenv ("PELMORA_BUILD_DIR"))
        build = fromCtest;
    else
        build = PELMORA_DEFAULT_BUILD_DIR;

    auto folder = juce::File (build).getChildFile ("gui-images");
    folder.createDirectory();
    return folder;
}

void savePng (const juce::Image& image, const juce::String& name)
{
    auto file = imageFolder().getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    png.writeImageToStream (image, out);
}

juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()),
                       juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool pumpUntil (std::function<bool()> condition, int timeoutMilliseconds)
{
    auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

namespace
{
// Mouse events carry their own clock so double-click detection never depends
// on how fast the test runs: consecutive events are 20 ms apart unless a
// caller asks for a pause.
juce::int64 eventTime()
{
    static juce::int64 now = juce::Time::currentTimeMillis();
    now += 20;
    return now;
}

void sendMouse (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
{
    auto* peer = target.getPeer();
    jassert (peer != nullptr); // the component must be on the desktop
    auto inPeer = peer->getComponent().getLocalPoint (&target, position);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                            juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, eventTime());
}

juce::ModifierKeys withLeftButton (juce::ModifierKeys mods)
{
    return mods.withFlags (juce::ModifierKeys::leftButtonModifier);
}
} // namespace

void Mouse::move (juce::Component& target, juce::Point<float> position)
{
    sendMouse (target, position, {});
}

void Mouse::press (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    sendMouse (target, position, modifiers.withoutMouseButtons());
    sendMouse (target, position, withLeftButton (modifiers));
}

void Mouse::drag (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    sendMouse (target, position, withLeftButton (modifiers));
}

void Mouse::release (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    sendMouse (target, position, modifiers.withoutMouseButtons());
}

void Mouse::click (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    press (target, position, modifiers);
    release (target, position, modifiers);
}

void Mouse::doubleClick (juce::Component& target, juce::Point<float> position)
{
    click (target, position);
    click (target, position);
}

void Mouse::rightClick (juce::Component& target, juce::Point<float> position)
{
    sendMouse (target, position, {});
    sendMouse (target, position, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    sendMouse (target, position, {});
}

bool pressKey (juce::Component& target, const juce::KeyPress& key)
{
    if (! target.hasKeyboardFocus (true))
        target.grabKeyboardFocus();

    if (auto* peer = target.getPeer(); peer != nullptr && target.hasKeyboardFocus (true))
        return peer->handleKeyPress (key);

    // Without focus from the window system, deliver it the way the peer would,
    // starting at the target.
    for (auto* c = &target; c != nullptr; c = c->getParentComponent())
    {
        if (c->keyPressed (key))
            return true;
    }
    return false;
}

bool menuIsOpen() { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }
bool menuIsClosed() { return ! menuIsOpen(); }

juce::Component* openMenu()
{
    return menuIsOpen() ? juce::Component::getCurrentlyModalComponent() : nullptr;
}

std::vector<MenuItem> menuItems (juce::Component& menu)
{
    std::vector<MenuItem> items;
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler();
            handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
            items.push_back ({ handler->getTitle(), handler->getCurrentState().isChecked() });
    return items;
}

void chooseMenuItem (juce::Component& menu, int index)
{
    for (int i = 0; i <= index; ++i)
        pressKey (menu, juce::KeyPress (juce::KeyPress::downKey));
    pressKey (menu, juce::KeyPress (juce::KeyPress::returnKey));
}

bool near (juce::Colour actual, juce::Colour expected, int tolerance)
{
    auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
    return close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
        && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue());
}
} // namespace pelmora::test

namespace pelmora::test
{
Window::Window (juce::LookAndFeel& look, int width, int height)
{
    setLookAndFeel (&look);
    setOpaque (true);
    setBounds (40, 40, width, height);
    addToDesktop (juce::ComponentPeer::windowIsTemporary);
    setVisible (true);
}

Window::~Window()
{
    removeFromDesktop();
    setLookAndFeel (nullptr);
}

void Window::add (juce::Component& child, juce::Rectangle<int> bounds)
{
    addAndMakeVisible (child);
    child.setBounds (bounds);
}

void Window::paintNow()
{
    // The window system acknowledges each finished paint with a message; a
    // window waiting for one defers its next paint, so messages are pumped
    // around the forced paint.
    for (int i = 0; i < 2; ++i)
    {
        pumpMessages (20);
        if (auto* peer = getPeer())
            peer->performAnyPendingRepaintsNow();
    }
}

void Window::settle()
{
    for (int quietRounds = 0, rounds = 0; quietRounds < 3 && rounds < 100; ++rounds)
    {
        const int before = paintCount;
        paintNow();
        quietRounds = paintCount == before ? quietRounds + 1 : 0;
    }
}

void Window::paint (juce::Graphics& g)
{
    ++paintCount;
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}
} // namespace pelmora::test
