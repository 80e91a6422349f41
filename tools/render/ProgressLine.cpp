#include "ProgressLine.h"

#include <cstdio>
#include <iostream>

#if JUCE_WINDOWS
 #include <io.h>
#else
 #include <unistd.h>
#endif

namespace pelmora::render
{
ProgressLine::ProgressLine (bool shouldShow) : enabled (shouldShow) {}

ProgressLine::~ProgressLine()
{
    clear();
}

bool ProgressLine::stderrIsTerminal()
{
#if JUCE_WINDOWS
    return _isatty (_fileno (stderr)) != 0;
#else
    return isatty (STDERR_FILENO) != 0;
#endif
}

void ProgressLine::show (const juce::String& text)
{
    if (! enabled)
        return;

    std::cerr << '\r' << text.paddedRight (' ', shownLength) << std::flush;
    shownLength = text.length();
}

void ProgressLine::clear()
{
    if (! enabled || shownLength == 0)
        return;

    std::cerr << '\r' << juce::String().paddedRight (' ', shownLength) << '\r' << std::flush;
    shownLength = 0;
}
} // namespace pelmora::render
