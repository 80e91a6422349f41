// The engine's output stays exactly what the reference file pins: every case of
// the reference set re-rendered and hashed second by second. After a deliberate
// change of the sound, regenerate the file with pelmora-engine-reference.
#include "ReferenceRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace pelmora
{
namespace
{
using namespace reference;

const HashTable& pinnedHashes()
{
    static const HashTable table = [] {
        std::ifstream file (PELMORA_ENGINE_REFERENCE, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return parseReference (text.str());
    }();
    return table;
}

std::string differingSeconds (const std::vector<std::uint64_t>& expected, const std::vector<std::uint64_t>& actual)
{
    std::string seconds;
    for (size_t s = 0; s < std::max (expected.size(), actual.size()); ++s)
        if (s >= expected.size() || s >= actual.size() || expected[s] != actual[s])
            seconds += (seconds.empty() ? "" : ", ") + std::to_string (s);
    return seconds;
}

class EngineReference : public testing::TestWithParam<ReferenceCase>
{
protected:
    void expectPinnedOutput (VectorPath path)
    {
        const auto& c = GetParam();
        const auto pinned = pinnedHashes().find (c.name);
        ASSERT_NE (pinned, pinnedHashes().end()) << c.name << " is missing from " << PELMORA_ENGINE_REFERENCE;

        const auto actual = secondHashes (renderCase (c, path), c.sampleRate);
        EXPECT_EQ (pinned->second, actual) << c.name << " differs in second(s) " << differingSeconds (pinned->second, actual);
    }
};

TEST_P (EngineReference, RendersExactlyThePinnedOutputOnTheBaselinePath)
{
    expectPinnedOutput (VectorPath::baseline);
}

TEST_P (EngineReference, RendersExactlyThePinnedOutputWithAvx2)
{
    if (fastestVectorPath() != VectorPath::avx2)
        GTEST_SKIP() << "this processor has no AVX2";
    expectPinnedOutput (VectorPath::avx2);
}

INSTANTIATE_TEST_SUITE_P (AllCases, EngineReference, testing::ValuesIn (referenceCases()),
                          [] (const testing::TestParamInfo<ReferenceCase>& caseInfo) {
                              std::string name = caseInfo.param.name;
                              for (auto& ch : name)
                                  if (! std::isalnum ((unsigned char) ch))
                                      ch = '_';
                              return name;
                          });

TEST (EngineReferenceFile, PinsEveryCaseAndNoOther)
{
    const auto cases = referenceCases();
    EXPECT_EQ (pinnedHashes().size(), cases.size());
    for (const auto& c : cases)
        EXPECT_EQ (pinnedHashes().count (c.name), 1u) << c.name;
}
} // namespace
} // namespace pelmora
