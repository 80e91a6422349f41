#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace pelmora::render
{
// Everything the command line asked for, checked for form but not yet against the parameters.
struct RenderOptions
{
    juce::String outDir { "out" };
    std::vector<int> parts { 0 }; // export parts: 0 = loop, 1..4 = Kick, Clap, Hats, Stabs
    bool wav = true;
    bool midi = true;
    double bpm = 0.0; // 0 = the Tempo parameter decides
    double sampleRate = 48000.0;
    std::vector<std::pair<juce::String, juce::String>> assignments; // --set NAME=VALUE, in order
    juce::String statePath;                                         // empty = none
    std::optional<juce::int64> randomSeed;
    bool list = false;
    bool help = false;
    bool version = false;
};

struct ParseResult
{
    RenderOptions options;
    juce::String error; // empty when the arguments are fine
};

// Reads the program's arguments (without the program name).
ParseResult parseArguments (const juce::StringArray& arguments);

// The --help text.
juce::String usageText();

// Strict number readers: the whole text must be the number.
std::optional<double> parseNumber (const juce::String& text);
std::optional<juce::int64> parseInteger (const juce::String& text);

inline constexpr double minimumBpm = 20.0;
inline constexpr double maximumBpm = 400.0;
inline constexpr double minimumSampleRate = 8000.0;
inline constexpr double maximumSampleRate = 384000.0;
} // namespace pelmora::render
