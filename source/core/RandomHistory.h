#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace pelmora
{
// One setting a RANDOM press set: its position in the host's parameter list and
// its value before and after the press, normalised as the host sees it.
struct RandomChange
{
    int position;
    float before;
    float after;
};

// One press: the settings it set, in the order it set them.
using RandomStep = std::vector<RandomChange>;

// The presses of RANDOM, to go back and forward through as through any undo
// history: going back undoes the last press still applied, going forward applies
// again the next one undone, and a new press drops every step undone. It keeps
// the last `capacity` presses.
class RandomHistory
{
public:
    static constexpr std::size_t capacity = 100;

    void record (RandomStep step);

    bool canGoBack() const noexcept { return applied > 0; }
    bool canGoForward() const noexcept { return applied < steps.size(); }

    // The step to undo (each setting back to its value before), or null when there is none.
    const RandomStep* back() noexcept;

    // The step to apply again (each setting to its value after), or null when there is none.
    const RandomStep* forward() noexcept;

private:
    std::deque<RandomStep> steps;
    std::size_t applied = 0; // the steps before this one are applied, those from it on undone
};
} // namespace pelmora
