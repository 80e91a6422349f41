#include "RandomHistory.h"

namespace pelmora
{
void RandomHistory::record (RandomStep step)
{
    steps.erase (steps.begin() + (std::ptrdiff_t) applied, steps.end());
    steps.push_back (std::move (step));
    if (steps.size() > capacity)
        steps.pop_front();
    applied = steps.size();
}

const RandomStep* RandomHistory::back() noexcept
{
    if (! canGoBack())
        return nullptr;
    return &steps[--applied];
}

const RandomStep* RandomHistory::forward() noexcept
{
    if (! canGoForward())
        return nullptr;
    return &steps[applied++];
}
} // namespace pelmora
