#include "DisplayWindow.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <string>
#include <vector>

namespace pelmora::test
{
namespace
{
// A window that closes while the test looks at it is not an error here.
int ignoreErrors (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

struct DisplayWindow::X11
{
    Display* display = nullptr;
    ::Window window = 0;
    bool made = false; // made here, so destroyed here

    ::Window findWindow (::Window under, const char* title);
};

DisplayWindow::DisplayWindow() : x (std::make_unique<X11>())
{
    x->display = XOpenDisplay (nullptr);
    XSetErrorHandler (ignoreErrors);
}

DisplayWindow::~DisplayWindow()
{
    if (x->display == nullptr)
        return;
    if (x->made)
        XDestroyWindow (x->display, x->window);
    XCloseDisplay (x->display);
}

bool DisplayWindow::create (int width, int height)
{
    if (x->display == nullptr)
        return false;

    const auto screen = DefaultScreen (x->display);
    x->window = XCreateSimpleWindow (x->display, RootWindow (x->display, screen), 0, 0, (unsigned int) width,
                                     (unsigned int) height, 0, BlackPixel (x->display, screen), BlackPixel (x->display, screen));
    x->made = true;
    XMapWindow (x->display, x->window);
    XSync (x->display, False);
    return true;
}

unsigned long DisplayWindow::id() const
{
    return x->window;
}

::Window DisplayWindow::X11::findWindow (::Window under, const char* title)
{
    // JUCE names its windows in UTF-8, which XFetchName does not return.
    XTextProperty name {};
    if (XGetWMName (display, under, &name) != 0 && name.value != nullptr)
    {
        const bool same = std::strcmp (reinterpret_cast<const char*> (name.value), title) == 0;
        XFree (name.value);
        XWindowAttributes attributes;
        if (same && XGetWindowAttributes (display, under, &attributes) != 0 && attributes.map_state == IsViewable)
            return under;
    }

    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    if (XQueryTree (display, under, &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = findWindow (children[i], title);
        if (children != nullptr)
            XFree (children);
    }
    return found;
}

bool DisplayWindow::waitFor (const char* title, int timeoutMs)
{
    if (x->display == nullptr)
        return false;

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        x->window = x->findWindow (DefaultRootWindow (x->display), title);
        if (x->window != 0)
            return true;
        juce::Thread::sleep (100);
    }
    return false;
}

bool DisplayWindow::stillOpen()
{
    XWindowAttributes attributes;
    return x->window != 0 && XGetWindowAttributes (x->display, x->window, &attributes) != 0 && attributes.map_state == IsViewable;
}

juce::Rectangle<int> DisplayWindow::screenBounds()
{
    XWindowAttributes attributes;
    if (x->window == 0 || XGetWindowAttributes (x->display, x->window, &attributes) == 0)
        return {};

    int left = 0, top = 0;
    ::Window child = 0;
    XTranslateCoordinates (x->display, x->window, DefaultRootWindow (x->display), 0, 0, &left, &top, &child);
    return { left, top, attributes.width, attributes.height };
}

void DisplayWindow::click (juce::Point<int> inWindow)
{
    // The pointer clicks whatever window is on top at that point: this one, raised.
    XRaiseWindow (x->display, x->window);
    const auto at = screenBounds().getPosition() + inWindow;
    XTestFakeMotionEvent (x->display, -1, at.x, at.y, CurrentTime);
    XSync (x->display, False);
    juce::Thread::sleep (100);
    XTestFakeButtonEvent (x->display, 1, True, CurrentTime);
    XSync (x->display, False);
    juce::Thread::sleep (80);
    XTestFakeButtonEvent (x->display, 1, False, CurrentTime);
    XSync (x->display, False);
}

void DisplayWindow::pressWithControl (char letter, bool shift)
{
    std::vector<KeyCode> keys { XKeysymToKeycode (x->display, XK_Control_L) };
    if (shift)
        keys.push_back (XKeysymToKeycode (x->display, XK_Shift_L));
    keys.push_back (XKeysymToKeycode (x->display, XStringToKeysym (std::string (1, letter).c_str())));

    for (const auto key : keys)
    {
        XTestFakeKeyEvent (x->display, key, True, CurrentTime);
        XSync (x->display, False);
        juce::Thread::sleep (30);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
    {
        XTestFakeKeyEvent (x->display, *key, False, CurrentTime);
        XSync (x->display, False);
        juce::Thread::sleep (30);
    }
}

void DisplayWindow::drag (juce::Point<int> from, juce::Point<int> to)
{
    XRaiseWindow (x->display, x->window);
    const auto origin = screenBounds().getPosition();
    const auto moveTo = [&] (juce::Point<int> inWindow) {
        const auto at = origin + inWindow;
        XTestFakeMotionEvent (x->display, -1, at.x, at.y, CurrentTime);
        XSync (x->display, False);
        juce::Thread::sleep (30);
    };
    moveTo (from);
    juce::Thread::sleep (70);
    XTestFakeButtonEvent (x->display, 1, True, CurrentTime);
    XSync (x->display, False);
    constexpr int steps = 10;
    for (int step = 1; step <= steps; ++step)
        moveTo (from + (to - from) * step / steps);
    XTestFakeButtonEvent (x->display, 1, False, CurrentTime);
    XSync (x->display, False);
}

juce::Image DisplayWindow::picture()
{
    const auto bounds = screenBounds();
    if (bounds.isEmpty())
        return {};

    XImage* pixels = XGetImage (x->display, x->window, 0, 0, (unsigned int) bounds.getWidth(), (unsigned int) bounds.getHeight(),
                                AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), false);
    for (int row = 0; row < bounds.getHeight(); ++row)
        for (int column = 0; column < bounds.getWidth(); ++column)
        {
            const auto p = XGetPixel (pixels, column, row);
            image.setPixelAt (column, row, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff), (juce::uint8) (p & 0xff)));
        }
    XDestroyImage (pixels);
    return image;
}
} // namespace pelmora::test
