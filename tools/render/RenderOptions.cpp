#include "RenderOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace pelmora::render
{
namespace
{
using Handler = std::function<juce::String (RenderOptions&, const juce::String&)>;

juce::String quoted (const juce::String& text)
{
    return "'" + text + "'";
}

juce::String readPart (RenderOptions& o, const juce::String& value)
{
    static const std::map<juce::String, std::vector<int>> parts {
        { "loop", { 0 } }, { "kick", { 1 } }, { "clap", { 2 } }, { "hats", { 3 } }, { "stabs", { 4 } }, { "all", { 0, 1, 2, 3, 4 } }
    };

    const auto found = parts.find (value.toLowerCase());
    if (found == parts.end())
        return "--part: " + quoted (value) + " is not one of loop, kick, clap, hats, stabs, all";

    o.parts = found->second;
    return {};
}

juce::String readFormat (RenderOptions& o, const juce::String& value)
{
    const auto v = value.toLowerCase();
    if (v != "wav" && v != "midi" && v != "both")
        return "--format: " + quoted (value) + " is not one of wav, midi, both";

    o.wav = v != "midi";
    o.midi = v != "wav";
    return {};
}

juce::String readBpm (RenderOptions& o, const juce::String& value)
{
    const auto bpm = parseNumber (value);
    if (! bpm)
        return "--bpm: " + quoted (value) + " is not a number";
    if (*bpm < minimumBpm || *bpm > maximumBpm)
        return "--bpm: " + value + " is out of range (20 to 400)";

    o.bpm = *bpm;
    return {};
}

juce::String readSampleRate (RenderOptions& o, const juce::String& value)
{
    const auto rate = parseInteger (value);
    if (! rate)
        return "--sample-rate: " + quoted (value) + " is not a whole number of Hz";
    if ((double) *rate < minimumSampleRate || (double) *rate > maximumSampleRate)
        return "--sample-rate: " + value + " is out of range (8000 to 384000 Hz)";

    o.sampleRate = (double) *rate;
    return {};
}

juce::String readAssignment (RenderOptions& o, const juce::String& value)
{
    const int equals = value.indexOfChar ('=');
    if (equals <= 0)
        return "--set: " + quoted (value) + " is not of the form NAME=VALUE";

    o.assignments.emplace_back (value.substring (0, equals).trim(), value.substring (equals + 1).trim());
    return {};
}

juce::String readSeed (RenderOptions& o, const juce::String& value)
{
    const auto seed = parseInteger (value);
    if (! seed)
        return "--random: " + quoted (value) + " is not a whole number";

    o.randomSeed = *seed;
    return {};
}

juce::String readOutDir (RenderOptions& o, const juce::String& value)
{
    if (value.isEmpty())
        return "--out: the folder name is empty";

    o.outDir = value;
    return {};
}

juce::String readStatePath (RenderOptions& o, const juce::String& value)
{
    if (value.isEmpty())
        return "--state: the file name is empty";

    o.statePath = value;
    return {};
}

const std::map<juce::String, Handler>& optionsWithValue()
{
    static const std::map<juce::String, Handler> handlers {
        { "--out", readOutDir },
        { "--part", readPart },
        { "--format", readFormat },
        { "--bpm", readBpm },
        { "--sample-rate", readSampleRate },
        { "--set", readAssignment },
        { "--state", readStatePath },
        { "--random", readSeed },
    };
    return handlers;
}
} // namespace

std::optional<double> parseNumber (const juce::String& text)
{
    const auto s = text.trim().toStdString();
    if (s.empty())
        return std::nullopt;

    char* end = nullptr;
    errno = 0;
    const double value = std::strtod (s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

std::optional<juce::int64> parseInteger (const juce::String& text)
{
    const auto s = text.trim().toStdString();
    if (s.empty())
        return std::nullopt;

    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll (s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE)
        return std::nullopt;

    return (juce::int64) value;
}

ParseResult parseArguments (const juce::StringArray& arguments)
{
    ParseResult result;
    auto& o = result.options;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        if (argument == "--help" || argument == "-h")
        {
            o.help = true;
            continue;
        }
        if (argument == "--list")
        {
            o.list = true;
            continue;
        }
        if (argument == "--version")
        {
            o.version = true;
            continue;
        }

        // Both "--bpm 128" and "--bpm=128" are accepted.
        auto name = argument;
        juce::String value;
        bool hasValue = false;
        if (argument.startsWith ("--") && argument.containsChar ('='))
        {
            name = argument.upToFirstOccurrenceOf ("=", false, false);
            value = argument.fromFirstOccurrenceOf ("=", false, false);
            hasValue = true;
        }

        const auto handler = optionsWithValue().find (name);
        if (handler == optionsWithValue().end())
        {
            result.error = argument.startsWith ("-") ? "unknown option " + quoted (name) + " (see --help)"
                                                     : "unexpected argument " + quoted (argument) + " (see --help)";
            return result;
        }

        if (! hasValue)
        {
            if (i + 1 >= arguments.size())
            {
                result.error = name + " needs a value (see --help)";
                return result;
            }
            value = arguments[++i];
        }

        if (auto error = handler->second (o, value); error.isNotEmpty())
        {
            result.error = error;
            return result;
        }
    }

    return result;
}

juce::String usageText()
{
    return "Usage: pelmora-render [options]\n"
           "Renders the TWK Pelmora groove offline as loop-ready WAV and MIDI files.\n"
           "With no options: the default groove at 124 BPM, 48 kHz, into ./out (WAV and MIDI).\n"
           "\n"
           "  --out DIR             folder to write into (default: out)\n"
           "  --part WHAT           loop, kick, clap, hats, stabs, or all (the loop and the four parts)\n"
           "  --format WHAT         wav, midi or both (default: both)\n"
           "  --bpm N               tempo, 20 to 400 (default: the Tempo parameter, 124)\n"
           "  --sample-rate HZ      WAV sample rate, 8000 to 384000 (default: 48000)\n"
           "  --set NAME=VALUE      set a parameter, named by its ID or its name (pm_stab_sound or\n"
           "                        \"Stabs sound\"), to a value: a choice's text or index, On/Off\n"
           "                        or 1/0 for a switch, a number in its own units for the others\n"
           "                        (snapped to its step); repeatable. A choice named by its name\n"
           "                        takes the text shown first, an index only where no text\n"
           "                        matches (Bars=2 is 2 bars); named by its ID, a number is the\n"
           "                        index (pm_bars=2 is the third choice, 4 bars). Examples:\n"
           "                        --set \"Stabs sound=Rave\" --set pm_key=E --set Swing=30\n"
           "  --state FILE          start from a state block as the plug-in saves it\n"
           "  --random SEED         draw new sounds, rhythms and chords as RANDOM does, from SEED\n"
           "  --list                list every parameter: ID, name, range or choices, default\n"
           "  --version             show the version\n"
           "  --help                show this text\n"
           "\n"
           "The settings are built in this order: defaults, --state, --random, then each --set.\n"
           "Every path written is printed. Bad input exits with status 2 and writes nothing.\n";
}
} // namespace pelmora::render
