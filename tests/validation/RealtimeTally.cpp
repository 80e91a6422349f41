#include "RealtimeTally.h"

namespace pelmora::validate
{
RealtimeTally& RealtimeTally::instance()
{
    static RealtimeTally tally;
    return tally;
}

void RealtimeTally::add (const BlockStats& stats)
{
    const std::lock_guard<std::mutex> lock (mutex);
    sum.add (stats);
}

BlockStats RealtimeTally::total() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return sum;
}
} // namespace pelmora::validate
