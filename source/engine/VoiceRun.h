#pragma once

#include <algorithm>
#include <limits>

namespace pelmora
{
// How many of the next samples a percussion voice sounds, and whether and how
// it ends with them, for voices that render a sample, then end if a fade ran
// out (that sample is not heard), then end after the sample at their last age.
struct VoiceRun
{
    enum Ending
    {
        goesOn,
        fadeEnds,
        decayEnds
    };

    int samples;
    Ending ending;

    // fadeLeft < 0: not fading.
    static VoiceRun next (int age, int lastAge, int fadeLeft, int numSamples) noexcept
    {
        const int lastDecaySample = lastAge - age;
        const int fadeEnd = fadeLeft >= 0 ? std::max (0, fadeLeft - 1) : std::numeric_limits<int>::max();
        if (fadeEnd <= lastDecaySample && fadeEnd < numSamples)
            return { fadeEnd, fadeEnds };
        if (lastDecaySample < fadeEnd && lastDecaySample < numSamples)
            return { lastDecaySample + 1, decayEnds };
        return { numSamples, goesOn };
    }

    // The fade's count after the run: one more for the sample where it ran out.
    int fadeLeftAfter (int fadeLeft) const noexcept
    {
        return fadeLeft < 0 ? fadeLeft : fadeLeft - samples - (ending == fadeEnds ? 1 : 0);
    }
};
} // namespace pelmora
