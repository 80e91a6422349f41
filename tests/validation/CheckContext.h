#pragma once

#include "PluginHarness.h"
#include "ValidationOptions.h"

#include <functional>
#include <mutex>
#include <vector>

namespace pelmora::validate
{
// What a check gets: the options, a random generator seeded for it, a way to open
// instances, and its list of failures.
class CheckContext
{
public:
    CheckContext (const ValidationOptions& options, const juce::String& checkName);

    const ValidationOptions& options;
    juce::Random random;

    // Whether the bundle is the LV2 (else the VST3).
    bool validatesLv2() const { return options.bundlePath.endsWithIgnoreCase (".lv2"); }

    // The value for the level in use: quick (1), thorough (2), soak (3).
    int byLevel (int quick, int thorough, int soak) const;

    // Loads a fresh instance and prepares it; null (and a failure) if loading fails.
    std::unique_ptr<PluginHarness> open (double sampleRate = 48000.0, int blockSize = 512);
    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512);

    // The plug-in's processor built in this process rather than loaded from the bundle:
    // for what the VST3 interface does not let a host do.
    std::unique_ptr<PluginHarness> openInProcess (double sampleRate, int blockSize);

    void fail (const juce::String& message); // any thread
    void expect (bool condition, const juce::String& message);
    // Fails with the stats' problems (non-finite or out-of-range output, audio-thread
    // allocations or locks), naming the situation.
    void expectClean (const BlockStats& stats, const juce::String& situation);

    void note (const juce::String& line); // printed under the check's result

    juce::StringArray failures() const;
    juce::StringArray notes() const;

private:
    mutable std::mutex mutex;
    juce::StringArray failureList, noteList;
};

struct Check
{
    juce::String name;
    juce::String summary;
    std::function<void (CheckContext&)> run;
};

// Whether the audio-thread allocation and lock counts can be held against the
// plug-in: only where they can be told apart from the host's own (not under a
// sanitizer, which owns malloc).
bool realtimeCountsApply();

// Pumps the message loop for a while, as a host's idle time would.
void pumpMessages (int milliseconds);

// Each file of checks adds its own.
void addInstanceChecks (std::vector<Check>&);
void addRateAndBlockChecks (std::vector<Check>&);
void addPlayHeadChecks (std::vector<Check>&);
void addParameterChecks (std::vector<Check>&);
void addStateChecks (std::vector<Check>&);
void addBypassChecks (std::vector<Check>&);
void addBusAndMidiChecks (std::vector<Check>&);
void addEditorChecks (std::vector<Check>&);
void addRealtimeChecks (std::vector<Check>&);
void addRealtimeTotalsCheck (std::vector<Check>&); // goes last
} // namespace pelmora::validate
