#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
// Every combination of the four sound choices (8 x 4 x 4 x 8), at every host
// rate we expect, plays finite output within full scale. The patterns, chords,
// key, swing and the beat of the bar that is played turn with the combination,
// so that each sound of a part meets every pattern of that part on every beat.
class SoundCombinations : public testing::TestWithParam<double>
{};

TEST_P (SoundCombinations, EveryCombinationPlaysFiniteAndWithinFullScale)
{
    const double rate = GetParam();
    const double bpm = 124.0;
    const int block = 512;
    const int beatSamples = (int) std::ceil (60.0 / bpm * rate);

    GrooveMix mix; // the default levels, space and volume
    GrooveEngine engine;
    engine.setMix (mix);
    engine.prepare (rate, block);
    std::vector<float> left ((size_t) block), right ((size_t) block);

    int combination = 0;
    for (int kick = 0; kick < numKickSounds; ++kick)
        for (int clap = 0; clap < numClapSounds; ++clap)
            for (int hats = 0; hats < numHatSounds; ++hats)
                for (int stab = 0; stab < numStabSounds; ++stab, ++combination)
                {
                    GrooveSettings s;
                    s.sound = { kick, clap, hats, stab };
                    s.pattern = { (clap + hats + stab) % 4, (kick + hats + stab) % 4, (kick + clap + stab) % 4,
                                  (kick + clap + hats) % 6 };
                    s.chords = combination % 6;
                    s.key = combination % 12;
                    s.bars = 1;
                    s.swing = (float) (combination % 5) * 0.25f;
                    engine.setSettings (s);
                    engine.reset();

                    const double firstBeat = combination % 4;
                    float peak = 0.0f;
                    bool finite = true;
                    for (int done = 0; done < beatSamples; done += block)
                    {
                        engine.render (left.data(), right.data(), block, firstBeat + done * bpm / 60.0 / rate, bpm, true);
                        for (int i = 0; i < block; ++i)
                        {
                            finite = finite && std::isfinite (left[(size_t) i]) && std::isfinite (right[(size_t) i]);
                            peak = std::max ({ peak, std::abs (left[(size_t) i]), std::abs (right[(size_t) i]) });
                        }
                    }
                    ASSERT_TRUE (finite) << "sounds " << kick << clap << hats << stab;
                    ASSERT_LE (peak, 1.0f) << "sounds " << kick << clap << hats << stab;
                    ASSERT_GT (peak, 0.01f) << "sounds " << kick << clap << hats << stab;
                }
}

INSTANTIATE_TEST_SUITE_P (Engine, SoundCombinations, testing::Values (44100.0, 48000.0, 96000.0));

} // namespace
} // namespace pelmora
