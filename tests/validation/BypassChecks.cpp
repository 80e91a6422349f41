// The host's bypass switch, toggled from the audio thread and from the message thread.
#include "AudioThread.h"
#include "CheckContext.h"
#include "PlayHeadScripts.h"

namespace pelmora::validate
{
namespace
{
bool isSilent (const juce::AudioBuffer<float>& output, int numSamples)
{
    for (int c = 0; c < output.getNumChannels(); ++c)
        if (output.getMagnitude (c, 0, numSamples) != 0.0f)
            return false;
    return true;
}

void bypassOnAndOff (CheckContext& context)
{
    auto harness = context.open (48000.0, 256);
    if (harness == nullptr)
        return;
    auto* bypass = harness->plugin().getBypassParameter();
    context.expect (bypass != nullptr, "the host sees no bypass switch");
    if (bypass == nullptr)
        return;

    auto transport = playingAt (124.0).apply;
    bool bypassed = false;
    harness->beforeBlock = [&] (PluginHarness& h, juce::int64 block, int n) {
        transport (h, block, n);
        if (block % 24 == 0)
        {
            bypassed = ! bypassed;
            bypass->setValue (bypassed ? 1.0f : 0.0f);
        }
    };

    int loudBlocks = 0, noisyBypassedBlocks = 0;
    for (int block = 0; block < context.byLevel (480, 2400, 12000); ++block)
    {
        harness->process (256);
        const bool silent = isSilent (harness->lastOutput(), 256);
        if (bypassed && ! silent)
            ++noisyBypassedBlocks;
        if (! bypassed && ! silent)
            ++loudBlocks;
    }

    context.expect (noisyBypassedBlocks == 0, juce::String (noisyBypassedBlocks) + " blocks sounded while bypassed");
    context.expect (loudBlocks > 0, "nothing sounded between the bypassed stretches");
    context.expectClean (harness->takeStats(), "bypass toggled by automation");

    // From the message thread, as a host's bypass button does, while the audio thread plays.
    bool toggled = false;
    harness->beforeBlock = transport;
    juce::int64 done = 0;
    AudioThread audio ([&] {
        harness->process (256);
        return ++done < context.byLevel (400, 2000, 10000);
    });
    audio.runWhile ([&] {
        bypass->beginChangeGesture();
        bypass->setValueNotifyingHost (context.random.nextBool() ? 1.0f : 0.0f);
        bypass->endChangeGesture();
        toggled = true;
    });
    bypass->setValueNotifyingHost (0.0f);
    context.expect (toggled, "the message thread never toggled bypass");
    context.expectClean (harness->takeStats(), "bypass toggled from the message thread");
}
} // namespace

void addBypassChecks (std::vector<Check>& checks)
{
    checks.push_back ({ "bypass", "the host's bypass switch on and off while playing: silent when on", bypassOnAndOff });
}
} // namespace pelmora::validate
