#include "Checks.h"

#include "Capture.h"
#include "Onsets.h"

namespace pelmora::ardour
{
namespace
{
constexpr float audibleDb = -20.0f;    // while it rolled
constexpr float silentDb = -120.0f;    // before the plug-in ever played
constexpr float tailsGoneDb = -100.0f; // once its tails have died away
constexpr double tailSeconds = 4.0;    // the longest tail of the default groove, with room to spare

void checkIdle (const juce::File& folder, Report& report)
{
    Capture idle;
    juce::String error;
    if (! report.expect (Capture::load (folder, "idle", idle, error), error))
        return;
    const Onsets onsets (idle.audio, idle.sampleRate);
    const float peak = onsets.peakDb (0, idle.numFrames());
    report.note ("before the transport ever rolled: " + juce::String ((double) idle.numFrames() / idle.sampleRate, 2)
                 + " s peaking at " + juce::String (peak, 1) + " dBFS");
    report.expect (peak <= silentDb, "the plug-in sounds before the transport ever rolled: the master bus peaks at " + juce::String (peak, 1) + " dBFS");
}

void checkLongStop (const juce::File& folder, Report& report)
{
    Capture capture;
    juce::String error;
    Capture::Roll roll;
    if (! report.expect (Capture::load (folder, "stopped", capture, error), error)
        || ! report.expect (capture.findRoll (roll, error), "stopped: " + error))
        return;

    const double rate = capture.sampleRate;
    const Onsets onsets (capture.audio, rate);
    const auto tailsGone = roll.end + (juce::int64) (tailSeconds * rate);
    report.expect (tailsGone < capture.numFrames(), "the capture ends before the tails could die away");

    const float rollingPeak = onsets.peakDb (capture.soundStart (roll), roll.end);
    report.expect (rollingPeak >= audibleDb, "the plug-in was silent before the stop too (" + juce::String (rollingPeak, 1) + " dBFS): the stop proves nothing");
    report.note (juce::String::formatted ("stopped after %.2f s of rolling; the master peaks at %.1f dBFS while rolling, "
                                          "%.1f dBFS in the first second after the stop and %.1f dBFS from %.0f s after it",
                                          (double) (roll.end - roll.start) / rate,
                                          (double) rollingPeak,
                                          (double) onsets.peakDb (roll.end, roll.end + (juce::int64) rate),
                                          (double) onsets.peakDb (tailsGone, capture.numFrames()), tailSeconds));

    if (const auto rise = onsets.firstRise (roll.end, capture.numFrames()))
        report.fail ("a sound starts " + juce::String ((double) (*rise - roll.end) / rate, 3)
                     + " s after the transport stopped");
    const float peak = onsets.peakDb (tailsGone, capture.numFrames());
    report.expect (peak <= tailsGoneDb, "the plug-in still sounds " + juce::String (tailSeconds) + " s after the stop: " + juce::String (peak, 1) + " dBFS");
}
} // namespace

void checkStopped (const juce::File& folder, Report& report)
{
    checkIdle (folder, report);
    checkLongStop (folder, report);
}
} // namespace pelmora::ardour
