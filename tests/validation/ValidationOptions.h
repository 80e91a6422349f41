#pragma once

#include <juce_core/juce_core.h>

namespace pelmora::validate
{
// What the command line asked for.
struct ValidationOptions
{
    int level = 1;           // 1 quick (ctest), 2 thorough, 3 soak
    juce::String bundlePath; // the TWK Pelmora.vst3 or TWK Pelmora.lv2 to load
    juce::int64 seed = 1;    // for every random choice the checks make
    juce::StringArray only;  // run only the checks with these names
    bool listChecks = false;
    bool showHelp = false;
    juce::String error; // set when the command line could not be read
};

ValidationOptions parseOptions (const juce::StringArray& arguments, const juce::String& defaultBundle);

juce::String usageText();
} // namespace pelmora::validate
