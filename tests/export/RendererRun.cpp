#include "RendererRun.h"

namespace pelmora::test
{
RendererRun runRenderer (const juce::StringArray& arguments, const juce::File& workingDirectory)
{
    // The child starts in the current directory: move there for the launch only.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    workingDirectory.setAsCurrentWorkingDirectory();

    juce::StringArray command { PELMORA_RENDER_EXE };
    command.addArray (arguments);

    RendererRun run;
    juce::ChildProcess child;
    const bool started = child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    previous.setAsCurrentWorkingDirectory();

    if (! started)
    {
        run.output = "could not start " PELMORA_RENDER_EXE;
        return run;
    }

    run.output = child.readAllProcessOutput();
    child.waitForProcessToFinish (120000);
    run.exitCode = (int) child.getExitCode();
    return run;
}
} // namespace pelmora::test
