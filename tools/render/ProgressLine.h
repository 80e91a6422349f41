#pragma once

#include <juce_core/juce_core.h>

namespace pelmora::render
{
// A one-line progress report on stderr that rewrites itself; silent unless
// stderr is a terminal, so logs and pipes only ever see the written paths.
class ProgressLine
{
public:
    explicit ProgressLine (bool enabled);
    ~ProgressLine();

    void show (const juce::String& text);
    void clear();

    static bool stderrIsTerminal();

private:
    bool enabled;
    int shownLength = 0;
};
} // namespace pelmora::render
