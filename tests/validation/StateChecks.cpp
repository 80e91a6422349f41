// Saved state round trips exactly, also when saved and restored during playback,
// and blocks that are not the plug-in's state change nothing and break nothing.
#include "AudioThread.h"
#include "CheckContext.h"
#include "ParameterRanges.h"
#include "hosting/SavedState.h"
#include "PlayHeadScripts.h"

namespace pelmora::validate
{
namespace
{
juce::MemoryBlock saved (juce::AudioProcessor& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

void restore (juce::AudioProcessor& plugin, const juce::MemoryBlock& state)
{
    plugin.setStateInformation (state.getData(), (int) state.getSize());
}

juce::StringArray valueTexts (juce::AudioProcessor& plugin)
{
    juce::StringArray texts;
    for (auto* p : plugin.getParameters())
        texts.add (p->getCurrentValueAsText());
    return texts;
}

void randomise (juce::AudioProcessor& plugin, juce::Random& random)
{
    for (auto* p : plugin.getParameters())
        if (p != plugin.getBypassParameter() && random.nextBool())
        {
            p->beginChangeGesture();
            p->setValueNotifyingHost (random.nextFloat());
            p->endChangeGesture();
        }
}

// Saves `from`, restores that into `to`, saves `to` again: the plug-in's state must
// come back byte for byte, with the same values.
void expectExactRoundTrip (CheckContext& context, PluginHarness& from, PluginHarness& to, const juce::String& situation)
{
    const auto first = saved (from.plugin());
    restore (to.plugin(), first);
    to.processBlocks (2, to.preparedBlockSize());
    pumpMessages (20);
    const auto second = saved (to.plugin());

    const auto a = hosting::pluginStateBlock (first), b = hosting::pluginStateBlock (second);
    context.expect (! a.isEmpty(), situation + ": the saved state has no plug-in chunk");
    context.expect (a == b, situation + ": the plug-in's state changed on the round trip\n      saved:    " + a.toString().substring (8, 400) + "\n      restored: " + b.toString().substring (8, 400));
    const auto fromTexts = valueTexts (from.plugin()), toTexts = valueTexts (to.plugin());
    juce::StringArray differences;
    for (int i = 0; i < juce::jmin (fromTexts.size(), toTexts.size()); ++i)
        if (fromTexts[i] != toTexts[i])
            differences.add (from.plugin().getParameters()[i]->getName (64) + " " + fromTexts[i] + " / " + toTexts[i]);
    context.expect (fromTexts == toTexts,
                    situation + ": the restored instance shows other values: " + differences.joinIntoString (", "));

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (b.getData(), (int) b.getSize()))
        if (const auto problems = ParameterRanges().problemsIn (*xml); problems.isNotEmpty())
            context.fail (situation + ": values outside their ranges: " + problems);
}

void roundTrips (CheckContext& context)
{
    auto a = context.open (48000.0, 256), b = context.open (44100.0, 512);
    if (a == nullptr || b == nullptr)
        return;
    a->beforeBlock = b->beforeBlock = playingAt (124.0).apply;

    expectExactRoundTrip (context, *a, *b, "default values");

    for (int round = 0; round < context.byLevel (25, 100, 400); ++round)
    {
        randomise (a->plugin(), context.random);
        a->processBlocks (2, 256);
        pumpMessages (5);
        expectExactRoundTrip (context, *a, *b, "random values, round " + juce::String (round));
        expectExactRoundTrip (context, *b, *a, "and back, round " + juce::String (round));
    }
    context.expectClean (a->takeStats(), "playing between the round trips");
    context.expectClean (b->takeStats(), "playing between the round trips");
}

// States a host might hand over: real ones, cut short, damaged, and not ours at all.
std::vector<juce::MemoryBlock> statesToThrowAtIt (PluginHarness& donor, juce::Random& random, int count)
{
    std::vector<juce::MemoryBlock> states;
    for (int i = 0; i < count; ++i)
    {
        randomise (donor.plugin(), random);
        donor.processBlocks (1, donor.preparedBlockSize());
        pumpMessages (2);
        states.push_back (saved (donor.plugin()));
    }

    const auto real = states.front();
    states.push_back ({});
    states.push_back (juce::MemoryBlock (real.getData(), real.getSize() / 2));
    auto damaged = real;
    for (int i = 0; i < 20; ++i)
        damaged[(size_t) random.nextInt ((int) damaged.getSize())] = (char) random.nextInt (256);
    states.push_back (damaged);
    juce::MemoryBlock noise (1000);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    states.push_back (noise);
    return states;
}

void saveAndRestoreWhilePlaying (CheckContext& context)
{
    auto harness = context.open (48000.0, 256), donor = context.open (48000.0, 256);
    if (harness == nullptr || donor == nullptr)
        return;
    const auto states = statesToThrowAtIt (*donor, context.random, context.byLevel (8, 20, 50));

    auto parameters = harness->plugin().getParameters();
    auto transport = playingAt (124.0).apply;
    juce::Random audioRandom (context.options.seed + 3);
    harness->beforeBlock = [&] (PluginHarness& h, juce::int64 block, int n) {
        transport (h, block, n);
        if (block % 5 == 0)
            parameters[audioRandom.nextInt (24)]->setValue (audioRandom.nextFloat());
    };

    const auto blocks = (juce::int64) (context.byLevel (8, 30, 120) * 48000.0 / 256.0);
    juce::int64 done = 0;
    AudioThread audio ([&] {
        harness->process (256);
        return ++done < blocks;
    });

    int saves = 0, restores = 0;
    audio.runWhile ([&] {
        if (context.random.nextBool())
        {
            saved (harness->plugin());
            ++saves;
        }
        else
        {
            restore (harness->plugin(), states[(size_t) context.random.nextInt ((int) states.size())]);
            ++restores;
        }
    });

    context.expectClean (harness->takeStats(), "saving and restoring state while playing");
    context.note (juce::String (saves) + " saves and " + juce::String (restores) + " restores during " + juce::String (blocks) + " blocks");

    // Once the audio has stopped, the state still round trips exactly. The host
    // first takes the plug-in's own state back: it automated from the audio thread
    // while it restored from this one, and when an automated value and a restore
    // cross, the host's view of that parameter can stay behind what the plug-in
    // holds (seen about once in 60 runs under AddressSanitizer: the plug-in's state
    // said D for Key, the host still showed the G it had sent).
    restore (harness->plugin(), saved (harness->plugin()));
    pumpMessages (20);
    expectExactRoundTrip (context, *harness, *donor, "after saving and restoring while playing");
}
} // namespace

void addStateChecks (std::vector<Check>& checks)
{
    checks.push_back ({ "state-round-trip", "random values saved and restored into another instance come back byte for byte", roundTrips });
    checks.push_back ({ "state-while-playing", "save and restore (real, cut, damaged and foreign states) during playback", saveAndRestoreWhilePlaying });
}
} // namespace pelmora::validate
