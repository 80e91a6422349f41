#include "PlayHeadScripts.h"

#include <limits>
#include <memory>

namespace pelmora::validate
{
namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

double beatsIn (int numSamples, double bpm, double rate)
{
    return numSamples * bpm / 60.0 / rate;
}

// Transport whose musical position `step` moves on from block to block.
PlayHeadScript moving (const juce::String& name, double bpm, double startBeats,
                       std::function<double (double position, double blockBeats, juce::int64 block)> step)
{
    auto position = std::make_shared<double> (startBeats);
    return { name, [=] (PluginHarness& h, juce::int64 block, int n) {
                if (block == 0)
                    *position = startBeats;
                h.playHead.hasPosition = true;
                h.playHead.set (true, bpm, *position);
                *position = step (*position, beatsIn (n, std::isfinite (bpm) && bpm > 0 ? bpm : 120.0, h.sampleRate()), block);
            } };
}
} // namespace

PlayHeadScript playingAt (double bpm, double startBeats)
{
    return moving ("playing at " + juce::String (bpm) + " BPM", bpm, startBeats,
                   [] (double position, double blockBeats, juce::int64) { return position + blockBeats; });
}

std::vector<double> oddTempos()
{
    return { 0.0, 19.0, 20.0, 20.0001, 399.999, 400.0, nan, infinity, -infinity, -120.0, 1.0e9, 1.0e-9 };
}

std::vector<PlayHeadScript> awkwardPlayHeads (juce::int64 seed)
{
    std::vector<PlayHeadScript> scripts;

    auto random = std::make_shared<juce::Random> (seed);
    scripts.push_back (moving ("jumping to random positions", 124.0, 0.0,
                               [random] (double position, double blockBeats, juce::int64 block) {
                                   if (block % 3 == 2)
                                       return (random->nextDouble() - 0.1) * 4096.0;
                                   return position + blockBeats;
                               }));

    scripts.push_back (moving ("looping over two bars", 128.0, 6.0,
                               [] (double position, double blockBeats, juce::int64) {
                                   const double next = position + blockBeats;
                                   return next >= 8.0 ? next - 8.0 : next;
                               }));

    scripts.push_back (moving ("looping over a few samples", 128.0, 3.999,
                               [] (double position, double blockBeats, juce::int64) {
                                   const double next = position + blockBeats;
                                   return next >= 4.0 ? 3.999 : next;
                               }));

    scripts.push_back (moving ("running backwards", 124.0, 64.0,
                               [] (double position, double blockBeats, juce::int64) { return position - blockBeats; }));

    scripts.push_back (moving ("pre-roll from two bars before zero", 124.0, -8.0,
                               [] (double position, double blockBeats, juce::int64) { return position + blockBeats; }));

    scripts.push_back (moving ("a position far into the song", 124.0, 1.0e12,
                               [] (double position, double blockBeats, juce::int64) { return position + blockBeats; }));

    scripts.push_back (moving ("positions that are not numbers", 124.0, 0.0,
                               [] (double position, double blockBeats, juce::int64 block) {
                                   const double odd[] = { nan, infinity, -infinity, 1.0e300, -1.0e300 };
                                   return block % 2 == 0 ? odd[(block / 2) % 5] : position + blockBeats;
                               }));

    for (const double tempo : oddTempos())
        scripts.push_back (moving ("playing at an odd tempo of " + juce::String (tempo), tempo, 0.0,
                                   [] (double position, double blockBeats, juce::int64) { return position + blockBeats; }));

    scripts.push_back ({ "no position at all", [] (PluginHarness& h, juce::int64, int) {
                            h.playHead.hasPosition = false;
                        } });

    scripts.push_back ({ "playing without a musical position", [] (PluginHarness& h, juce::int64, int) {
                            h.playHead.hasPosition = true;
                            h.playHead.set (true, 124.0, {});
                        } });

    scripts.push_back ({ "stopped with a tempo", [] (PluginHarness& h, juce::int64 block, int) {
                            h.playHead.hasPosition = true;
                            h.playHead.set (false, 96.0, (double) block);
                        } });

    auto position = std::make_shared<double> (0.0);
    scripts.push_back ({ "starting and stopping, position reported now and then",
                         [position] (PluginHarness& h, juce::int64 block, int n) {
                             const bool playing = (block / 7) % 2 == 0;
                             h.playHead.hasPosition = block % 11 != 5;
                             h.playHead.set (playing, block % 13 == 0 ? juce::Optional<double>() : juce::Optional<double> (122.0),
                                             *position);
                             if (playing)
                                 *position += beatsIn (n, 122.0, h.sampleRate());
                         } });

    return scripts;
}
} // namespace pelmora::validate
