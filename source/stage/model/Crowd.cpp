#include "Crowd.h"

#include <juce_core/juce_core.h>

namespace pelmora
{
namespace
{
constexpr juce::int64 crowdSeed = 20261119;
constexpr float rowScales[crowd::numRows] = { 0.8f, 1.25f, 1.95f };

// The fields are drawn from the stream in declaration order; changing the order changes every crowd.
Dancer makeDancer (juce::Random& random, int row, int j, float spacing)
{
    Dancer d;
    d.x = (random.nextFloat() - 0.5f) * spacing * 0.5f + ((float) j + 0.5f) * spacing;
    if (row == 1)
        d.x += 0.3f * spacing; // the middle row stands in the gaps of the back row
    d.scale = (random.nextFloat() * 0.22f + 0.88f) * rowScales[row];
    d.width = random.nextFloat() * 0.35f + 0.85f;
    d.phase = random.nextFloat();
    d.sway = random.nextFloat() + 0.5f;
    d.threshold = random.nextFloat();
    d.row = row;
    d.hairStyle = random.nextInt (6);
    d.move = random.nextInt (4);
    d.hasLight = random.nextFloat() < 0.18f;
    return d;
}
} // namespace

std::vector<Dancer> buildCrowd (float viewWidth)
{
    std::vector<Dancer> dancers;
    dancers.reserve ((size_t) crowd::numDancers);
    juce::Random random (crowdSeed);

    for (int row = 0; row < crowd::numRows; ++row)
    {
        const int count = crowd::dancersPerRow[row];
        const float spacing = viewWidth / (float) count;
        for (int j = 0; j < count; ++j)
            dancers.push_back (makeDancer (random, row, j, spacing));
    }
    return dancers;
}
} // namespace pelmora
