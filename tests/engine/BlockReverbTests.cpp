// The engine's block reverb is juce::Reverb to the bit: the same random input
// through both, at several sample rates, in blocks of every size (longer than
// the shortest comb too), with settings changing while they run, freezing and
// clearing.
#include "engine/BlockReverb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace pelmora
{
namespace
{
juce::Reverb::Parameters randomParameters (juce::Random& random)
{
    juce::Reverb::Parameters p;
    p.roomSize = random.nextFloat();
    p.damping = random.nextFloat();
    p.wetLevel = random.nextFloat();
    p.dryLevel = random.nextFloat();
    p.width = random.nextFloat();
    p.freezeMode = random.nextInt (6) == 0 ? 1.0f : random.nextFloat() * 0.49f;
    return p;
}

// Loud, quiet and tiny values, so the undenormalising steps have work to do.
float randomSample (juce::Random& random)
{
    const float x = random.nextFloat() * 2.0f - 1.0f;
    switch (random.nextInt (4))
    {
        case 0: return x * 1.0e-30f;
        case 1: return x * 1.0e-4f;
        default: return x;
    }
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), sizeof (float) * a.size()) == 0;
}

struct Pair
{
    juce::Reverb reference;
    BlockReverb block;

    void setParameters (const juce::Reverb::Parameters& p)
    {
        reference.setParameters (p);
        block.setParameters (p);
    }
};

class BlockReverbMatchesJuce : public testing::TestWithParam<double>
{};

TEST_P (BlockReverbMatchesJuce, OverLongRandomInputWithChangingSettings)
{
    const double rate = GetParam();
    juce::Random random (4711 + (juce::int64) rate);
    Pair reverbs;
    reverbs.setParameters (randomParameters (random));
    reverbs.reference.setSampleRate (rate);
    reverbs.block.setSampleRate (rate);

    const int total = (int) (rate * 12.0);
    std::vector<float> left ((size_t) total), right ((size_t) total);
    for (int i = 0; i < total; ++i)
    {
        left[(size_t) i] = randomSample (random);
        right[(size_t) i] = randomSample (random);
    }
    auto blockLeft = left, blockRight = right;

    int blocks = 0;
    for (int done = 0; done < total; ++blocks)
    {
        const int sizes[] { 1, 7, 64, 256, 257, 512, 1500, 4096 };
        const int n = std::min (total - done, random.nextInt (3) == 0 ? random.nextInt (600) + 1 : sizes[random.nextInt (8)]);

        if (blocks % 9 == 4)
            reverbs.setParameters (randomParameters (random)); // ramps over the next 10 ms
        if (blocks % 97 == 50)
        {
            reverbs.reference.reset();
            reverbs.block.reset();
        }

        const auto offset = (size_t) done;
        reverbs.reference.processStereo (left.data() + offset, right.data() + offset, n);
        reverbs.block.processStereo (blockLeft.data() + offset, blockRight.data() + offset, n);
        done += n;
    }

    EXPECT_TRUE (sameBits (left, blockLeft));
    EXPECT_TRUE (sameBits (right, blockRight));
}

INSTANTIATE_TEST_SUITE_P (SampleRates, BlockReverbMatchesJuce, testing::Values (8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0));

TEST (BlockReverb, AgainAfterANewSampleRate)
{
    juce::Random random (99);
    Pair reverbs;
    for (const double rate : { 48000.0, 44100.0, 44100.0, 96000.0 })
    {
        reverbs.setParameters (randomParameters (random));
        reverbs.reference.setSampleRate (rate);
        reverbs.block.setSampleRate (rate);

        std::vector<float> left (20000), right (20000);
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = randomSample (random);
            right[i] = randomSample (random);
        }
        auto blockLeft = left, blockRight = right;
        reverbs.reference.processStereo (left.data(), right.data(), (int) left.size());
        reverbs.block.processStereo (blockLeft.data(), blockRight.data(), (int) left.size());
        EXPECT_TRUE (sameBits (left, blockLeft)) << rate;
        EXPECT_TRUE (sameBits (right, blockRight)) << rate;
    }
}
} // namespace
} // namespace pelmora
