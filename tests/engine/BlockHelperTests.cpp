// The block-wise helpers the voices are built on give exactly what their
// one-value-at-a-time forms give.
#include "engine/ExpDecay.h"
#include "engine/FastTanh.h"
#include "engine/TanhBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace pelmora
{
namespace
{
bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

struct DecayCase
{
    double sampleRate, offset, timeConstant;
    int stride;
};

// Runs of every length from several starting ages, across the exact anchors,
// after a jump and straight on from the previous run.
TEST (ExpDecayRun, GivesTheValuesOfSuccessiveCalls)
{
    const DecayCase cases[] { { 48000.0, 0.0, 0.3, 1 }, { 44100.0, 0.0285, 0.13, 1 }, { 96000.0, 0.0, 0.002, 1 }, { 48000.0, 0.0, 0.24, 16 }, { 22050.0, 0.01, 1.5, 3 } };
    std::mt19937 random (5);
    for (const auto& c : cases)
    {
        ExpDecay byCalls, byRuns;
        byCalls.prepare (c.sampleRate, c.offset, c.timeConstant, c.stride);
        byRuns.prepare (c.sampleRate, c.offset, c.timeConstant, c.stride);

        int age = 0;
        for (int run = 0; run < 300; ++run)
        {
            if (run % 37 == 20)
                age += c.stride * (int) (random() % 1000); // a jump: the next value is worked out exactly
            const int count = (int) (random() % 700);
            std::vector<double> values ((size_t) count);
            byRuns.run (age, count, [&] (int i, double v) { values[(size_t) i] = v; });
            for (int i = 0; i < count; ++i, age += c.stride)
                ASSERT_TRUE (sameBits (values[(size_t) i], byCalls.at (age))) << "stride " << c.stride << ", age " << age;
        }
    }
}

TEST (PreciseTanhInPlace, EqualsPreciseTanhOfEveryValue)
{
    std::vector<float> values;
    std::mt19937 random (11);
    std::uniform_real_distribution<float> wide (-12.0f, 12.0f), narrow (-4.6f, 4.6f);
    for (int i = 0; i < 20000; ++i)
        values.push_back (i % 3 == 0 ? wide (random) : narrow (random));
    for (const float edge : { 4.5f, -4.5f, std::nextafter (4.5f, 5.0f), 9.1f, -9.1f, 0.0f, -0.0f, 1.0e-30f,
                              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN() })
        values.insert (values.begin() + (long) (random() % values.size()), edge);

    for (const int length : { 0, 1, 3, 4, 7, 64, (int) values.size() })
    {
        std::vector<float> block (values.begin(), values.begin() + length);
        preciseTanhInPlace (block.data(), length);
        for (int i = 0; i < length; ++i)
            ASSERT_TRUE (sameBits (block[(size_t) i], preciseTanh (values[(size_t) i]))) << values[(size_t) i];
    }
}
} // namespace
} // namespace pelmora
