#pragma once

// What the Windows check programs share: their plain report (GoogleTest is not
// available for the MinGW-w64 toolchain), one line a check and a closing
// "N passed, M failed", and the pictures they save.
#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace pelmora::windows_checks
{
class Checks
{
public:
    void expect (bool ok, const juce::String& what)
    {
        ++(ok ? passed : failed);
        std::cout << (ok ? "ok      " : "FAILED  ") << what << std::endl;
    }

    void expectEqual (const juce::String& actual, const juce::String& expected, const juce::String& what)
    {
        expect (actual == expected, what + " is \"" + expected + "\"" + (actual == expected ? "" : " (got \"" + actual + "\")"));
    }

    void note (const juce::String& text) { std::cout << "note    " << text << std::endl; }

    int finish() const
    {
        std::cout << passed << " passed, " << failed << " failed" << std::endl;
        return failed == 0 && passed > 0 ? 0 : 1;
    }

private:
    int passed = 0, failed = 0;
};

inline void writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace pelmora::windows_checks
