#pragma once

#include "BlockStats.h"

#include <mutex>

namespace pelmora::validate
{
// Every block processed during the whole run, added up: the suite's figures for
// heap allocations and locks on the audio thread.
class RealtimeTally
{
public:
    static RealtimeTally& instance();

    void add (const BlockStats& stats);
    BlockStats total() const;

private:
    mutable std::mutex mutex;
    BlockStats sum;
};
} // namespace pelmora::validate
