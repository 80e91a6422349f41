#pragma once

#include <juce_core/juce_core.h>

#include <iostream>

namespace pelmora::ardour
{
// What a check found: lines that describe it, and the failures among them.
class Report
{
public:
    void note (const juce::String& line) { std::cout << line << "\n"; }

    void fail (const juce::String& line)
    {
        std::cout << "FAILED: " << line << "\n";
        ++failures;
    }

    bool expect (bool condition, const juce::String& failure)
    {
        if (! condition)
            fail (failure);
        return condition;
    }

    int exitCode() const { return failures == 0 ? 0 : 1; }

private:
    int failures = 0;
};
} // namespace pelmora::ardour
