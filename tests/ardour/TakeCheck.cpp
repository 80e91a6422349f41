#include "Checks.h"

#include "Capture.h"
#include "EngineMatch.h"
#include "Onsets.h"

#include <cmath>

namespace pelmora::ardour
{
namespace
{
// How far a kick may sit from its beat, in samples (1 ms at 48 kHz). Ardour 7.3
// gives a VST3 its musical position rounded to 1/1920 of a beat, which moves a
// note by up to half of that (7.5 samples at 100 BPM).
constexpr juce::int64 kickTolerance = 48;
// The groove is the engine's when their spectra differ by less than this: the
// right bars measure -33 to -38 dB, the groove of another bar near -11 dB.
constexpr double maxSpectralDistanceDb = -25.0;
constexpr float audibleDb = -20.0f;

juce::String milliseconds (juce::int64 frames, double rate)
{
    return juce::String ((double) frames * 1000.0 / rate, 2) + " ms";
}

void checkKicks (const Capture& capture, const Capture::Roll& roll, double bpm, const Onsets& onsets, Report& report)
{
    const double rate = capture.sampleRate;
    const double samplesPerBeat = rate * 60.0 / bpm;
    const double lastPosition = (double) (roll.position + (roll.end - capture.soundStart (roll))) - 0.04 * rate;

    int beats = 0, missing = 0, off = 0;
    juce::String offsets;
    for (auto beat = (juce::int64) std::ceil ((double) roll.position / samplesPerBeat - 1e-9);
         (double) beat * samplesPerBeat <= lastPosition; ++beat)
    {
        const auto expected = capture.frameOf (roll, (double) beat * samplesPerBeat);
        const auto kick = onsets.kickNear (expected, 4 * kickTolerance);
        ++beats;
        if (! kick.has_value())
        {
            ++missing;
            report.fail ("no kick on beat " + juce::String (beat) + " (expected at capture frame " + juce::String (expected)
                         + "; the low band swells only " + juce::String (onsets.lowSwell (expected), 2) + "-fold there)");
            continue;
        }
        const auto offset = *kick - expected;
        offsets << (offsets.isEmpty() ? "" : " ") << (offset >= 0 ? "+" : "") << juce::String (offset);
        if (std::abs (offset) > kickTolerance)
        {
            ++off;
            report.fail ("the kick on beat " + juce::String (beat) + " starts " + milliseconds (offset, rate)
                         + " from its sample " + juce::String (expected));
        }
    }
    report.expect (beats >= 4, "the roll covered only " + juce::String (beats) + " beats");
    report.note (juce::String (beats - missing - off) + " of " + juce::String (beats)
                 + " beats have their kick within " + milliseconds (kickTolerance, rate)
                 + "; kick offsets in samples: " + offsets);
}

void checkNothingStartsWhileStopped (const Capture& capture, const Capture::Roll& roll, const Onsets& onsets,
                                     Report& report)
{
    if (const auto rise = onsets.firstRise (0, capture.soundStart (roll)))
        report.fail ("a sound starts at capture frame " + juce::String (*rise) + ", before the transport rolled");
    if (const auto rise = onsets.firstRise (roll.end, capture.numFrames()))
        report.fail ("a sound starts at capture frame " + juce::String (*rise) + ", "
                     + milliseconds (*rise - roll.end, capture.sampleRate) + " after the transport stopped");
}
} // namespace

void checkTake (const juce::File& folder, const juce::String& name, double bpm, int bar, Report& report)
{
    Capture capture;
    juce::String error;
    Capture::Roll roll;
    if (! report.expect (Capture::load (folder, name, capture, error), error)
        || ! report.expect (capture.findRoll (roll, error), name + ": " + error))
        return;

    const double rate = capture.sampleRate;
    const auto barStart = (juce::int64) std::llround ((bar - 1) * 4 * rate * 60.0 / bpm);
    report.note (name + ": Ardour rolled from sample " + juce::String (roll.position) + " for "
                 + juce::String ((double) (roll.end - roll.start) / rate, 2) + " s (output latency "
                 + juce::String (capture.outputLatency) + " samples)");
    report.expect (roll.position == barStart, "Ardour rolled from sample " + juce::String (roll.position) + ", not from bar " + juce::String (bar) + " at sample " + juce::String (barStart));

    const Onsets onsets (capture.audio, rate);
    const float peak = onsets.peakDb (capture.soundStart (roll), roll.end);
    report.note ("master peak while rolling: " + juce::String (peak, 1) + " dBFS");
    if (! report.expect (peak >= audibleDb, "the plug-in is silent while Ardour rolls: the master bus peaks at " + juce::String (peak, 1) + " dBFS"))
        return;

    checkKicks (capture, roll, bpm, onsets, report);

    const double distance = spectralDistanceToEngine (capture, roll, bpm);
    report.note ("spectra against the engine's own rendering of this stretch: " + juce::String (distance, 1) + " dB apart");
    report.expect (distance <= maxSpectralDistanceDb,
                   "Ardour's audio is not the groove the engine plays from bar " + juce::String (bar) + " at "
                       + juce::String (bpm) + " BPM: their spectra are " + juce::String (distance, 1) + " dB apart");

    checkNothingStartsWhileStopped (capture, roll, onsets, report);
}
} // namespace pelmora::ardour
