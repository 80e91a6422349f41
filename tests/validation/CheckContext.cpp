#include "CheckContext.h"

#include "processor/Processor.h"

namespace pelmora::validate
{
CheckContext::CheckContext (const ValidationOptions& o, const juce::String& checkName)
    : options (o), random (o.seed * 7919 + checkName.hashCode64())
{
}

int CheckContext::byLevel (int quick, int thorough, int soak) const
{
    return options.level <= 1 ? quick : (options.level == 2 ? thorough : soak);
}

std::unique_ptr<juce::AudioPluginInstance> CheckContext::load (double sampleRate, int blockSize)
{
    juce::String error;
    const auto format = validatesLv2() ? hosting::Format::lv2 : hosting::Format::vst3;
    auto instance = hosting::load ({ format, options.bundlePath }, sampleRate, blockSize, error);
    if (instance == nullptr)
        fail ("could not load " + options.bundlePath + ": " + error);
    return instance;
}

std::unique_ptr<PluginHarness> CheckContext::open (double sampleRate, int blockSize)
{
    auto instance = load (sampleRate, blockSize);
    if (instance == nullptr)
        return nullptr;

    auto harness = std::make_unique<PluginHarness> (std::move (instance));
    harness->prepare (sampleRate, blockSize);
    return harness;
}

std::unique_ptr<PluginHarness> CheckContext::openInProcess (double sampleRate, int blockSize)
{
    auto harness = std::make_unique<PluginHarness> (std::make_unique<Processor>());
    harness->prepare (sampleRate, blockSize);
    return harness;
}

void CheckContext::fail (const juce::String& message)
{
    const std::lock_guard<std::mutex> lock (mutex);
    failureList.add (message);
}

void CheckContext::expect (bool condition, const juce::String& message)
{
    if (! condition)
        fail (message);
}

void CheckContext::expectClean (const BlockStats& stats, const juce::String& situation)
{
    if (const auto problems = stats.describeProblems (realtimeCountsApply()); problems.isNotEmpty())
        fail (situation + ": " + problems);
}

void CheckContext::note (const juce::String& line)
{
    const std::lock_guard<std::mutex> lock (mutex);
    noteList.add (line);
}

juce::StringArray CheckContext::failures() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return failureList;
}

juce::StringArray CheckContext::notes() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return noteList;
}

bool realtimeCountsApply()
{
    return test::ScopedCallerAttribution::isAvailable();
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace pelmora::validate
