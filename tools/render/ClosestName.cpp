#include "ClosestName.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace pelmora::render
{
namespace
{
// Insertions, deletions and substitutions that turn a into b.
int editDistance (const juce::String& a, const juce::String& b)
{
    const auto x = a.toLowerCase(), y = b.toLowerCase();
    const int n = x.length(), m = y.length();
    std::vector<int> row ((size_t) m + 1);
    std::iota (row.begin(), row.end(), 0);

    for (int i = 1; i <= n; ++i)
    {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= m; ++j)
        {
            const int above = row[(size_t) j];
            const int substitution = diagonal + (x[i - 1] == y[j - 1] ? 0 : 1);
            row[(size_t) j] = std::min ({ above + 1, row[(size_t) j - 1] + 1, substitution });
            diagonal = above;
        }
    }
    return row[(size_t) m];
}
} // namespace

juce::String closestName (const juce::String& text, const juce::StringArray& candidates)
{
    juce::String best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const auto& candidate : candidates)
        if (const int d = editDistance (text, candidate); d < bestDistance)
        {
            best = candidate;
            bestDistance = d;
        }
    return best;
}
} // namespace pelmora::render
