#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
using test::EngineRun;
using test::rms;

int activeCount (const GrooveEngine& engine, int part)
{
    int n = 0;
    switch (part)
    {
        case 0:
            for (int i = 0; i < GrooveEngine::numKickVoices; ++i) n += engine.kickVoice (i).active;
            break;
        case 1:
            for (int i = 0; i < GrooveEngine::numClapVoices; ++i) n += engine.clapVoice (i).active;
            break;
        case 2:
            for (int i = 0; i < GrooveEngine::numHatVoices; ++i) n += engine.hatVoice (i).active;
            break;
        default:
            for (int i = 0; i < GrooveEngine::numStabVoices; ++i) n += engine.stabVoice (i).active;
            break;
    }
    return n;
}

// The transport stops in the middle of a "Warm Pad" chord: every note releases
// from the level it had over 1.2 s, the hats fade within 3 ms, the kick and the
// clap ring out, and no note starts until the transport runs again.
TEST (TransportStop, StabsReleaseHatsFadeDrumsRingOut)
{
    GrooveSettings settings;
    settings.sound[3] = 6;   // "Warm Pad"
    settings.pattern[3] = 4; // "Long chords": one chord almost a bar long
    settings.pattern[2] = 1; // "16ths + open"
    const double rate = 44100.0;
    auto mix = test::plainMix();
    mix.levelDb = { -60.0f, -60.0f, -60.0f, 0.0f }; // hear only the stabs
    EngineRun run (settings, mix, rate, 120.0, 441);
    EngineRun running (settings, mix, rate, 120.0, 441);

    // Beat 3.1: the chord (beat 0 to 3.75) sustains; kick (beat 3), clap (beat 3) and a hat sound.
    const auto before = run.render (test::samplesFor (3.1 * 0.5, rate));
    EXPECT_EQ (activeCount (run.engine, 3), 5);
    EXPECT_GT (activeCount (run.engine, 0), 0);
    EXPECT_GT (activeCount (run.engine, 1), 0);
    EXPECT_GT (activeCount (run.engine, 2), 0);
    const int counts[4] { run.engine.triggerCount (0), run.engine.triggerCount (1), run.engine.triggerCount (2),
                          run.engine.triggerCount (3) };

    running.render (before.size());
    const auto after = run.render (test::samplesFor (1.3, rate), false);
    const auto held = running.render (test::samplesFor (0.01, rate));

    int released = 0;
    for (int i = 0; i < GrooveEngine::numStabVoices; ++i)
        released += run.engine.stabVoice (i).releaseAt == before.size() ? 1 : 0; // the chord started at sample 0
    EXPECT_EQ (released, 5);

    // No jump at the stop: the release starts at the level the chord had, so
    // the first 5 ms are as loud as the same chord held on (e^-(t/0.12) of it).
    const int fiveMs = test::samplesFor (0.005, rate);
    const double levelBefore = rms (held.left, 0, fiveMs);
    EXPECT_NEAR (rms (after.left, 0, fiveMs) / levelBefore, 0.98, 0.01);

    // Release time constant 0.12 s: after 0.6 s the level is down by e^-5.
    const int at600ms = test::samplesFor (0.6, rate);
    EXPECT_LT (rms (after.left, at600ms, at600ms + fiveMs), levelBefore * 0.02);
    EXPECT_GT (rms (after.left, at600ms, at600ms + fiveMs), levelBefore * 0.001);

    // Everything after 1.2 s of release is silent, and nothing new started.
    const int at1200ms = test::samplesFor (1.2, rate) + 1;
    for (int i = at1200ms; i < after.size(); ++i)
        ASSERT_EQ (after.left[(size_t) i], 0.0f) << "sample " << i;
    EXPECT_EQ (activeCount (run.engine, 3), 0);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ (run.engine.triggerCount (p), counts[p]);
}

TEST (TransportStop, HatsEndWithinThreeMillisecondsKickAndClapKeepSounding)
{
    GrooveSettings settings;
    settings.pattern[2] = 1;
    settings.sound[0] = 3; // "Long Sub" rings for seconds
    const double rate = 44100.0;
    EngineRun run (settings, test::plainMix(), rate, 120.0, 441);
    run.render (test::samplesFor (3.1 * 0.5, rate));
    ASSERT_GT (activeCount (run.engine, 2), 0);

    run.render (131, false);
    EXPECT_GT (activeCount (run.engine, 2), 0);
    run.render (1, false);
    EXPECT_EQ (activeCount (run.engine, 2), 0);
    EXPECT_GT (activeCount (run.engine, 0), 0);
    EXPECT_GT (activeCount (run.engine, 1), 0);
}
} // namespace
} // namespace pelmora
