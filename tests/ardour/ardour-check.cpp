// Judges what Ardour showed and played of the plug-in (tests/ardour/session.lua
// writes it into a folder). Usage:
//   pelmora-ardour-check controls <folder> <normalised|plain>
//   pelmora-ardour-check take <folder> <take> <bpm> <bar>
//   pelmora-ardour-check stopped <folder>
//   pelmora-ardour-check reopened <folder> <normalised|plain>
#include "Checks.h"
#include "Controls.h"

#include <iostream>

namespace
{
using namespace pelmora::ardour;

int usage()
{
    std::cerr << "usage: pelmora-ardour-check controls|reopened <folder> <normalised|plain>\n"
                 "       pelmora-ardour-check take <folder> <take> <bpm> <bar>\n"
                 "       pelmora-ardour-check stopped <folder>\n";
    return 2;
}

bool readList (const juce::File& folder, const char* name, ControlList& list, Report& report)
{
    juce::String error;
    return report.expect (readControls (folder.getChildFile (name), list, error), error);
}

// A check that fails shows what Ardour printed during the run it judges.
int finish (const juce::File& folder, const Report& report)
{
    const auto log = folder.getChildFile ("ardour.log");
    if (report.exitCode() != 0 && log.existsAsFile())
        std::cout << "==> What Ardour printed (" << log.getFullPathName() << "):\n"
                  << log.loadFileAsString();
    return report.exitCode();
}

int controls (const juce::File& folder, Ranges ranges)
{
    Report report;
    ControlList fresh;
    if (readList (folder, "parameters.txt", fresh, report))
        checkControls (fresh, ranges, report);
    return finish (folder, report);
}

int reopened (const juce::File& folder, Ranges ranges)
{
    Report report;
    ControlList fresh, changed, reopenedList;
    if (readList (folder, "parameters.txt", fresh, report) && readList (folder, "changed.txt", changed, report)
        && readList (folder, "reopened.txt", reopenedList, report))
        checkReopened (fresh, changed, reopenedList, ranges, report);
    return finish (folder, report);
}
} // namespace

int main (int argc, char** argv)
{
    const juce::StringArray args (argv + 1, argc - 1);
    if (args.size() < 2)
        return usage();
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));

    Ranges ranges;
    if ((args[0] == "controls" || args[0] == "reopened") && args.size() == 3 && parseRanges (args[2], ranges))
        return args[0] == "controls" ? controls (folder, ranges) : reopened (folder, ranges);

    Report report;
    if (args[0] == "take" && args.size() == 5)
        checkTake (folder, args[2], args[3].getDoubleValue(), args[4].getIntValue(), report);
    else if (args[0] == "stopped" && args.size() == 2)
        checkStopped (folder, report);
    else
        return usage();
    return finish (folder, report);
}
