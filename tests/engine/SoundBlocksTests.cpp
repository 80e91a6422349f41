/*
 * Tests the small sound building blocks: the Noise generator's state sequence, range and mean, and
 * the Svf filter's clamping of its setup and its frequency response. It also checks the preset
 * tables behind each part's sound choice, including which row an out-of-range index picks.
 */
#include "core/Names.h"
#include "engine/Noise.h"
#include "engine/SoundPresets.h"
#include "engine/Svf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pelmora
{
namespace
{
TEST (Noise, FollowsTheXorshiftSequenceFromSeedOne)
{
    // The published start of the 13/17/5 xorshift sequence from state 1.
    const std::uint32_t expectedStates[] { 270369u, 67634689u, 2647435461u, 307599695u };
    std::uint32_t state = 1;
    for (const auto expected : expectedStates)
    {
        const float sample = Noise::next (state);
        EXPECT_EQ (state, expected);
        // Each sample is the new state read as a signed 32-bit integer and scaled by 2^-31, which
        // keeps it in [-1, 1).
        EXPECT_FLOAT_EQ (sample, (float) ((double) (std::int32_t) expected / 2147483648.0));
    }
}

// Over 2^20 steps from a nonzero seed, the state must never reach zero, each sample must stay
// within [-1, 1] and the mean must stay within 0.005 of zero.
TEST (Noise, StaysInRangeCentredAndNeverReachesZeroState)
{
    std::uint32_t state = 0x1FE68E7Au;
    double sum = 0.0;
    const int count = 1 << 20;
    for (int i = 0; i < count; ++i)
    {
        const float x = Noise::next (state);
        ASSERT_NE (state, 0u);
        ASSERT_GE (x, -1.0f);
        ASSERT_LE (x, 1.0f);
        sum += x;
    }
    EXPECT_NEAR (sum / count, 0.0, 0.005);
}

// A setup paired with the setup it must equal once the filter has clamped its inputs.
struct SvfSetupCase
{
    double cutoffHz;
    double q;
    double sameAsCutoffHz; // the setup that must give identical coefficients
    double sameAsQ;
};

class SvfSetupClamp : public testing::TestWithParam<SvfSetupCase>
{};

TEST_P (SvfSetupClamp, ActsAsTheClampedSetup)
{
    const auto c = GetParam();
    Svf a, b;
    a.setup (48000.0, c.cutoffHz, c.q);
    b.setup (48000.0, c.sameAsCutoffHz, c.sameAsQ);
    // Equal a1, a2, a3 and k mean the two filters behave the same.
    EXPECT_EQ (a.a1, b.a1);
    EXPECT_EQ (a.a2, b.a2);
    EXPECT_EQ (a.a3, b.a3);
    EXPECT_EQ (a.k, b.k);
}

// A 30 kHz cutoff clamps to 0.45 × 48000 = 21600 Hz and 2 Hz rises to 10 Hz; a q of 0.1 or 0 rises
// to 0.3.
INSTANTIATE_TEST_SUITE_P (Svf, SvfSetupClamp,
                          testing::Values (SvfSetupCase { 30000.0, 1.0, 0.45 * 48000.0, 1.0 },
                                           SvfSetupCase { 2.0, 1.0, 10.0, 1.0 },
                                           SvfSetupCase { 1000.0, 0.1, 1000.0, 0.3 },
                                           SvfSetupCase { 1000.0, 0.0, 1000.0, 0.3 }));

// Steady-state amplitude of one output for a sine input at the given frequency.
double steadyGain (double cutoffHz, double q, double inputHz, float Svf::Outputs::*output)
{
    const double rate = 48000.0;
    Svf filter;
    filter.setup (rate, cutoffHz, q);
    double peak = 0.0;
    for (int i = 0; i < 48000; ++i)
    {
        // A cosine rather than a sine, so a 0 Hz input is a constant 1.
        const auto x = (float) std::cos (2.0 * 3.141592653589793 * inputHz * i / rate);
        const auto y = filter.process (x).*output;
        // Only the second half second counts, after the filter has settled.
        if (i >= 24000)
            peak = std::max (peak, (double) std::abs (y));
    }
    return peak;
}

TEST (Svf, PassesAndRejectsWhereEachOutputShould)
{
    // At DC the low output passes unit gain and the high and band outputs block it.
    EXPECT_NEAR (steadyGain (1000.0, 0.7, 0.0, &Svf::Outputs::low), 1.0, 1e-3);
    EXPECT_NEAR (steadyGain (1000.0, 0.7, 0.0, &Svf::Outputs::high), 0.0, 1e-3);
    EXPECT_NEAR (steadyGain (1000.0, 0.7, 0.0, &Svf::Outputs::band), 0.0, 1e-3);
    // At its cutoff the band output peaks at q times the input.
    EXPECT_NEAR (steadyGain (1000.0, 4.0, 1000.0, &Svf::Outputs::band), 4.0, 0.02);
    // Three octaves above a 1 kHz cutoff, the low output falls below 0.03 while the high output
    // passes close to 1.
    EXPECT_LT (steadyGain (1000.0, 0.7, 8000.0, &Svf::Outputs::low), 0.03);
    EXPECT_NEAR (steadyGain (1000.0, 0.7, 8000.0, &Svf::Outputs::high), 1.0, 0.02);
}

// Parts 0 to 3 are kick, clap, hats and stabs, and each must have one name per table row.
TEST (SoundPresets, EveryChoiceNameHasARow)
{
    EXPECT_EQ (soundNames (0).size(), numKickSounds);
    EXPECT_EQ (soundNames (1).size(), numClapSounds);
    EXPECT_EQ (soundNames (2).size(), numHatSounds);
    EXPECT_EQ (soundNames (3).size(), numStabSounds);
}

struct LookupCase
{
    int part;
    int index;
    int expectedRow;
};

// Returns the address of the row a lookup picks, so two indices can be shown to reach the same
// row; any part past 2 uses the stab table.
const void* rowAddress (int part, int index)
{
    switch (part)
    {
        case 0: return &kickSound (index);
        case 1: return &clapSound (index);
        case 2: return &hatSound (index);
        default: return &stabSound (index);
    }
}

class SoundLookup : public testing::TestWithParam<LookupCase>
{};

TEST_P (SoundLookup, ClampsIntoItsTable)
{
    const auto c = GetParam();
    EXPECT_EQ (rowAddress (c.part, c.index), rowAddress (c.part, c.expectedRow));
}

// Indices below 0 pick row 0 and indices past the end pick the last row: kicks and stabs have rows
// 0 to 7, claps and hats rows 0 to 3.
INSTANTIATE_TEST_SUITE_P (SoundPresets, SoundLookup,
                          testing::Values (LookupCase { 3, 9, 7 }, // stab 9 plays "Vocal"
                                           LookupCase { 1, 5, 3 }, // clap 5 plays "Rim"
                                           LookupCase { 0, -1, 0 }, LookupCase { 0, 8, 7 },
                                           LookupCase { 2, 4, 3 }, LookupCase { 2, -7, 0 },
                                           LookupCase { 3, 1000, 7 }));

} // namespace
} // namespace pelmora
