// pelmora-validate: puts the built TWK Pelmora.vst3 (or, with --bundle, the LV2)
// through what hosts and plug-in validators do to a plug-in, and closes with
// "N passed, M failed".
#include "CheckContext.h"
#include "RealtimeTally.h"
#include "XErrors.h"
#include "support/CallerAttribution.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
using namespace pelmora::validate;

std::vector<Check> allChecks()
{
    std::vector<Check> checks;
    addRealtimeChecks (checks);
    addInstanceChecks (checks);
    addRateAndBlockChecks (checks);
    addPlayHeadChecks (checks);
    addParameterChecks (checks);
    addStateChecks (checks);
    addBypassChecks (checks);
    addBusAndMidiChecks (checks);
    addEditorChecks (checks);
    addRealtimeTotalsCheck (checks);
    return checks;
}

void print (const juce::String& text)
{
    std::cout << text << std::endl;
}

bool runCheck (const Check& check, const ValidationOptions& options)
{
    print ("[ RUN  ] " + check.name + " - " + check.summary);
    const auto started = juce::Time::getMillisecondCounterHiRes();

    CheckContext context (options, check.name);
    check.run (context);

    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    const auto failures = context.failures();

    for (const auto& line : context.notes())
        print ("           " + line);
    for (const auto& line : failures)
        print ("    FAIL:  " + line);

    print (juce::String (failures.isEmpty() ? "[ PASS ] " : "[ FAIL ] ") + check.name + " ("
           + juce::String (seconds, 1) + " s)");
    return failures.isEmpty();
}

void printTally()
{
    const auto total = RealtimeTally::instance().total();
    print ("Audio thread: " + juce::String (total.blocks) + " blocks processed, "
           + juce::String (total.preparedSizeBlocks) + " within the prepared size with "
           + juce::String (total.allocations) + " heap allocations and " + juce::String (total.locks)
           + " lock acquisitions by the plug-in's code; "
           + juce::String (total.oversizedBlocks) + " blocks longer than prepared with "
           + juce::String (total.oversizedAllocations) + " allocations.");
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (argv[i]);

    const auto options = parseOptions (arguments, PELMORA_VST3_BUNDLE);
    if (options.showHelp || options.error.isNotEmpty())
    {
        if (options.error.isNotEmpty())
            std::cerr << options.error << "\n";
        std::cerr << usageText();
        return options.error.isNotEmpty() ? 2 : 0;
    }

    prepareXlibLikeAHost();
    juce::ScopedJuceInitialiser_GUI juce;
    pelmora::test::trapCountedEventsIfAsked();
    const auto checks = allChecks();

    if (options.listChecks)
    {
        for (const auto& check : checks)
            print (check.name + " - " + check.summary);
        return 0;
    }

    print ("Validating " + options.bundlePath + " at level " + juce::String (options.level) + ", seed "
           + juce::String (options.seed));

    int passed = 0, failed = 0;
    for (const auto& check : checks)
    {
        if (! options.only.isEmpty() && ! options.only.contains (check.name))
            continue;
        (runCheck (check, options) ? passed : failed)++;
    }

    printTally();
    if (const int xErrors = ignoredXErrors(); xErrors > 0)
        print (juce::String (xErrors) + " X errors were ignored, as a host's error handler does");
    print (juce::String (passed) + " passed, " + juce::String (failed) + " failed");
    return failed == 0 ? 0 : 1;
}
