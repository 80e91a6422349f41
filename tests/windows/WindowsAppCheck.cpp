// Starts the Windows app as a user does, from its .exe, waits for its window,
// saves a picture of what the screen shows of it and closes it with the
// window's close message, as its close button does.
// Built with MinGW-w64 and run under Wine, on a virtual display.
#include "CheckReport.h"
#include "theme/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>
#include <string>

namespace
{
using pelmora::windows_checks::Checks;
using pelmora::windows_checks::writePng;

struct WindowSearch
{
    DWORD processId;
    HWND found = nullptr;
    long foundArea = 0;
};

long areaOf (HWND window)
{
    RECT r {};
    GetWindowRect (window, &r);
    return (long) (r.right - r.left) * (r.bottom - r.top);
}

// Keeps the largest visible top-level window of the process: JUCE's drop
// shadows are top-level windows of their own, a few pixels wide.
BOOL CALLBACK takeLargestWindowOfProcess (HWND window, LPARAM search)
{
    auto& wanted = *reinterpret_cast<WindowSearch*> (search);
    DWORD owner = 0;
    GetWindowThreadProcessId (window, &owner);
    if (owner == wanted.processId && IsWindowVisible (window) && GetWindow (window, GW_OWNER) == nullptr
        && areaOf (window) > wanted.foundArea)
    {
        wanted.found = window;
        wanted.foundArea = areaOf (window);
    }
    return TRUE;
}

// The app's main window: the largest visible top-level window of the process,
// once it is larger than a shadow.
HWND waitForMainWindow (const PROCESS_INFORMATION& process, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 100)
    {
        if (WaitForSingleObject (process.hProcess, 100) == WAIT_OBJECT_0)
            return nullptr;
        WindowSearch search { process.dwProcessId };
        EnumWindows (takeLargestWindowOfProcess, reinterpret_cast<LPARAM> (&search));
        if (search.foundArea > 400 * 300)
            return search.found;
    }
    return nullptr;
}

juce::String titleOf (HWND window)
{
    wchar_t title[256] = {};
    GetWindowTextW (window, title, 256);
    return juce::String (title);
}

// What the screen shows inside the window's rectangle, read from the desktop's
// device context. JUCE's windows pass their repaints on at the display's
// vertical blank, which Wine on a virtual display never reports, so the window
// is asked to draw itself in full first.
juce::Image pictureOfScreenUnder (HWND window)
{
    RedrawWindow (window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    Sleep (500);

    RECT r {};
    GetWindowRect (window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return {};

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    HDC screen = GetDC (nullptr);
    HDC memory = CreateCompatibleDC (screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection (screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto previous = SelectObject (memory, bitmap);
    BitBlt (memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();

    juce::Image picture (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    const auto* pixels = static_cast<const juce::uint32*> (bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelAt (x, y, juce::Colour (pixels[y * width + x]).withAlpha ((juce::uint8) 255));

    SelectObject (memory, previous);
    DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (nullptr, screen);
    return picture;
}

// The share of the picture's pixels in a colour of the editor's.
double shareOf (const juce::Image& picture, juce::Colour colour)
{
    const auto matches = [&] (juce::Colour c) {
        return std::abs (c.getRed() - colour.getRed()) <= 3 && std::abs (c.getGreen() - colour.getGreen()) <= 3
            && std::abs (c.getBlue() - colour.getBlue()) <= 3;
    };
    int count = 0, sampled = 0;
    for (int y = 0; y < picture.getHeight(); y += 2)
        for (int x = 0; x < picture.getWidth(); x += 2, ++sampled)
            count += matches (picture.getPixelAt (x, y)) ? 1 : 0;
    return sampled > 0 ? (double) count / sampled : 0.0;
}

void checkWindow (Checks& checks, HWND window, const juce::File& pictureFile)
{
    checks.expectEqual (titleOf (window), "TWK Pelmora", "the window's title");

    // a few seconds for the app to open its audio device (or find none) and settle
    Sleep (3000);
    RECT r {};
    GetClientRect (window, &r);
    checks.expect (r.right >= 1120 && r.bottom >= 744,
                   "the window holds the whole editor (client area " + juce::String (r.right) + " x "
                       + juce::String (r.bottom) + ")");

    const auto picture = pictureOfScreenUnder (window);
    writePng (picture, pictureFile);
    checks.expect (pictureFile.getSize() > 0, "saved the window's picture to " + pictureFile.getFullPathName());

    // the editor is drawn: much of the window is its background, and the header band is there
    const double background = shareOf (picture, pelmora::theme::background);
    const double header = shareOf (picture, pelmora::theme::header);
    checks.expect (background > 0.05, "the editor's background covers " + juce::String (background * 100.0, 1) + " % of the window");
    checks.expect (header > 0.01, "the editor's header band covers " + juce::String (header * 100.0, 1) + " % of the window");
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: pelmora_windows_app_check <path to TWK Pelmora.exe> <picture.png>" << std::endl;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File app { juce::String (argv[1]) };
    const juce::File pictureFile { juce::String (argv[2]) };
    Checks checks;

    checks.expect (app.existsAsFile(), "the app is at " + app.getFullPathName());
    // the pointer away from where the window opens, so no tooltip covers the picture
    SetCursorPos (1900, 1060);
    std::wstring command = ("\"" + app.getFullPathName() + "\"").toWideCharPointer();
    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    PROCESS_INFORMATION process {};
    const bool started = CreateProcessW (nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                         app.getParentDirectory().getFullPathName().toWideCharPointer(),
                                         &startup, &process);
    checks.expect (started, "the app starts");
    if (! started)
        return checks.finish();

    const auto window = waitForMainWindow (process, 60000);
    checks.expect (window != nullptr, "the app shows its window");
    if (window != nullptr)
    {
        checkWindow (checks, window, pictureFile);
        PostMessageW (window, WM_CLOSE, 0, 0);
    }

    const bool ended = WaitForSingleObject (process.hProcess, 30000) == WAIT_OBJECT_0;
    if (! ended)
        TerminateProcess (process.hProcess, 1);
    DWORD exitCode = 1;
    GetExitCodeProcess (process.hProcess, &exitCode);
    checks.expect (ended && exitCode == 0, "the app quits when its window is closed (exit code " + juce::String ((int) exitCode) + ")");
    CloseHandle (process.hThread);
    CloseHandle (process.hProcess);
    return checks.finish();
}
