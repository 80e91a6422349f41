#include "StabVoice.h"

#include <algorithm>
#include <cmath>

namespace pelmora
{
void StabVoice::start (float, int, double lengthBeats, int, double samplesPerBeat) noexcept
{
    active = true;
    age = 0;
    releaseAt = -1;
    lengthSamples = std::max (1, (int) std::round (samplesPerBeat * lengthBeats));
}

void StabVoice::release() noexcept
{
    if (releaseAt < 0)
        releaseAt = age;
}

void StabVoice::render (float*, float*, int) noexcept
{
    active = false;
}
} // namespace pelmora
