// Every parameter swept and automated during processing: from the audio thread as a
// host's automation does, from another thread, from the message thread with gestures,
// and with values outside 0..1.
#include "AudioThread.h"
#include "CheckContext.h"
#include "ParameterRanges.h"
#include "hosting/SavedState.h"
#include "PlayHeadScripts.h"

#include <limits>
#include <thread>

namespace pelmora::validate
{
namespace
{
// The plug-in's own parameters, without the host's bypass switch.
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioProcessor& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* p : plugin.getParameters())
        if (p != plugin.getBypassParameter())
            result.add (p);
    return result;
}

void randomAutomation (juce::Array<juce::AudioProcessorParameter*>& parameters, juce::Random& random)
{
    for (int i = random.nextInt (4); --i >= 0;)
        parameters[random.nextInt (parameters.size())]->setValue (random.nextFloat());
}

void sweeps (CheckContext& context)
{
    auto harness = context.open (48000.0, 256);
    if (harness == nullptr)
        return;
    harness->beforeBlock = playingAt (124.0).apply;
    auto parameters = ownParameters (harness->plugin());
    context.expect (parameters.size() == 24, "the host sees " + juce::String (parameters.size()) + " parameters besides Bypass");

    const int minimumSteps = context.byLevel (16, 64, 256);
    for (auto* parameter : parameters)
    {
        // Choices and switches visit every value; continuous parameters report a huge step count.
        const int reportedSteps = parameter->getNumSteps();
        const int steps = reportedSteps > 1 && reportedSteps <= 1024 ? std::max (minimumSteps, reportedSteps - 1) : minimumSteps;
        const float initial = parameter->getValue();

        for (int s = 0; s <= steps; ++s)
        {
            parameter->setValue ((float) s / (float) steps);
            harness->processBlocks (2, 256);
        }
        for (int s = steps; s >= 0; s -= 3)
        {
            parameter->setValue ((float) s / (float) steps);
            harness->process (256);
        }
        parameter->setValue (initial);
        harness->processBlocks (2, 256);
        context.expectClean (harness->takeStats(), "sweeping " + parameter->getName (64));
    }
}

void automationOnTheAudioThread (CheckContext& context)
{
    auto harness = context.open (44100.0, 512);
    if (harness == nullptr)
        return;
    auto parameters = ownParameters (harness->plugin());
    auto transport = playingAt (126.0).apply;
    juce::Random random (context.options.seed);

    harness->beforeBlock = [&] (PluginHarness& h, juce::int64 block, int n) {
        transport (h, block, n);
        randomAutomation (parameters, random);
    };

    const auto blocks = (juce::int64) (context.byLevel (20, 60, 600) * 44100.0 / 256.0);
    juce::int64 done = 0;
    AudioThread audio ([&] {
        harness->process (1 + random.nextInt (512));
        return ++done < blocks;
    });
    audio.runWhile();
    context.expectClean (harness->takeStats(), "random automation of every parameter in every block");
}

void automationFromOtherThreads (CheckContext& context)
{
    auto harness = context.open (48000.0, 128);
    if (harness == nullptr)
        return;
    harness->beforeBlock = playingAt (124.0).apply;
    auto parameters = ownParameters (harness->plugin());

    const auto blocks = (juce::int64) (context.byLevel (12, 60, 300) * 48000.0 / 128.0);
    juce::int64 done = 0;
    AudioThread audio ([&] {
        harness->process (128);
        return ++done < blocks;
    });

    // A second thread automates as fast as it can while the audio thread plays...
    std::atomic<bool> stop { false };
    std::atomic<int> automated { 0 };
    std::thread automation ([&] {
        juce::Random random (context.options.seed + 17);
        while (! stop.load())
        {
            randomAutomation (parameters, random);
            automated.fetch_add (1);
            std::this_thread::yield();
        }
    });

    // ...and the message thread moves controls as a user does, with gestures.
    audio.runWhile ([&] {
        auto* parameter = parameters[context.random.nextInt (parameters.size())];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (context.random.nextFloat());
        parameter->endChangeGesture();
    });

    stop.store (true);
    automation.join();
    context.expectClean (harness->takeStats(), "automation from a second thread and the message thread");
    context.note (juce::String (automated.load()) + " automation rounds from the second thread during "
                  + juce::String (blocks) + " blocks");
}

void valuesOutsideTheRange (CheckContext& context)
{
    auto harness = context.open (48000.0, 256);
    if (harness == nullptr)
        return;
    harness->beforeBlock = playingAt (124.0).apply;
    auto parameters = ownParameters (harness->plugin());

    const float hostile[] = { -1.0f, 2.0f, -0.0001f, 1.0001f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max() };

    for (auto* parameter : parameters)
        for (const float value : hostile)
        {
            parameter->setValue (value);
            harness->processBlocks (2, 256);
            pumpMessages (1);
            context.expectClean (harness->takeStats(), parameter->getName (64) + " set to " + juce::String (value));
        }

    // Whatever the host sent, what the plug-in keeps and saves stays within range.
    juce::MemoryBlock state;
    harness->plugin().getStateInformation (state);
    const auto chunk = hosting::pluginStateBlock (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    context.expect (xml != nullptr, "the plug-in's saved state could not be read back");
    if (xml != nullptr)
        if (const auto problems = ParameterRanges().problemsIn (*xml); problems.isNotEmpty())
            context.fail ("after values outside 0..1 the saved state holds values outside their ranges: " + problems);
}
} // namespace

void addParameterChecks (std::vector<Check>& checks)
{
    checks.push_back ({ "parameter-sweeps", "every parameter swept from 0 to 1 and back while playing", sweeps });
    checks.push_back ({ "automation-audio-thread", "random automation of 0 to 3 parameters before every block", automationOnTheAudioThread });
    checks.push_back ({ "automation-other-threads", "automation from a second thread and the message thread while playing", automationFromOtherThreads });
    checks.push_back ({ "parameter-values-outside-range", "values below 0, above 1, NaN and infinite sent by the host", valuesOutsideTheRange });
}
} // namespace pelmora::validate
