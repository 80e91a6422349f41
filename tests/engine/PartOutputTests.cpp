// The part buses: each part (and the space return) can leave the main mix for a
// bus of its own, carrying exactly what it added to the mix, before the limiter.
#include "Grooves.h"
#include "PartBusRender.h"
#include "VoiceTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace pelmora
{
namespace
{
using grooves::BusRender;

constexpr int blockSize = 512;
constexpr int numBlocks = 240;           // two bars at 124 BPM and a bit
constexpr float kneeOfTheLimiter = 0.9f; // below it the limiter is transparent

BusRender render (const GrooveSettings& settings, const GrooveMix& mix, const grooves::ActiveBuses& active)
{
    auto move = grooves::levelAndVolumeMove (mix, numBlocks);
    return grooves::renderWithBuses (settings, mix, move, active, numBlocks, blockSize);
}

class PartBuses : public testing::TestWithParam<grooves::BusCase>
{};

// The engine renders stereo: a host's mono main output is the processor's business.
std::vector<grooves::BusCase> stereoCases()
{
    auto cases = grooves::checkedBusCases();
    cases.erase (std::remove_if (cases.begin(), cases.end(), [] (const auto& c) { return c.layout.monoMain; }), cases.end());
    return cases;
}

// Each active bus carries its part alone (to the bit) or the space's return (to rounding).
TEST_P (PartBuses, EachActiveBusCarriesWhatItsPartAddedToTheMix)
{
    const auto& c = GetParam();
    const auto split = render (c.groove.settings, c.groove.mix, c.layout.active);
    const auto move = grooves::levelAndVolumeMove (c.groove.mix, numBlocks);

    for (int bus = 0; bus < numPartBuses; ++bus)
    {
        if (! c.layout.active[(size_t) bus])
            continue;
        const auto alone = grooves::renderedAlone (c.groove.settings, c.groove.mix, move, bus, numBlocks, blockSize);
        EXPECT_EQ (grooves::firstMismatch (split.buses[(size_t) bus], alone, bus == spaceBus ? 1.0e-6f : 0.0f), "")
            << partBusNames[bus];
        float peak = 0.0f;
        for (const auto& side : split.buses[(size_t) bus])
            for (float sample : side)
                peak = std::max (peak, std::abs (sample));
        EXPECT_GT (peak, 0.01f) << partBusNames[bus] << " is heard";
    }
}

TEST_P (PartBuses, BusesAndMainAddUpToTheWholeMixBeforeItsLimiter)
{
    const auto& c = GetParam();
    const auto whole = render (c.groove.settings, c.groove.mix, grooves::noBuses());
    const auto split = render (c.groove.settings, c.groove.mix, c.layout.active);

    for (size_t side = 0; side < 2; ++side)
        for (size_t i = 0; i < whole.main[side].size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (split.main[side][i]) && std::abs (split.main[side][i]) <= 1.0f) << "sample " << i;
            float sum = split.main[side][i];
            for (int bus = 0; bus < numPartBuses; ++bus)
                if (c.layout.active[(size_t) bus])
                    sum += split.buses[(size_t) bus][side][i];
            if (std::abs (whole.main[side][i]) < kneeOfTheLimiter)
            {
                ASSERT_NEAR (sum, whole.main[side][i], 1.0e-6f) << "side " << side << ", sample " << i;
            }
        }
}

INSTANTIATE_TEST_SUITE_P (Grooves, PartBuses, testing::ValuesIn (stereoCases()), [] (const auto& testCase) {
    return testCase.param.groove.name + std::string (testCase.param.layout.name);
});

// A host may change which buses are active at any time: handing the engine
// another set allocates nothing and every output stays finite.
TEST (PartBusChanges, SwitchingTheActiveBusesEveryBlockAllocatesNothing)
{
    test::EngineRun run (grooves::busySettings(), grooves::mixWithSpace (0.5f));
    std::vector<float> channels ((size_t) (2 + 2 * numPartBuses) * 512);
    auto channel = [&] (int c) { return channels.data() + c * 512; };

    test::ScopedAllocationCounter counter;
    double position = 0.0;
    for (int block = 0; block < 400; ++block, position += 512.0 / 24000.0)
    {
        PartOutputs parts;
        for (int bus = 0; bus < numPartBuses; ++bus)
            if (((block + 1) >> bus) & 1)
                parts.setBus (bus, channel (2 + 2 * bus), channel (3 + 2 * bus));
        run.engine.render (channel (0), channel (1), 512, position, 120.0, true, parts);
        for (float sample : channels)
            ASSERT_TRUE (std::isfinite (sample));
    }
    EXPECT_EQ (counter.count(), 0u);
}
} // namespace
} // namespace pelmora
