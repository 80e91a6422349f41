#include "HatVoice.h"

namespace pelmora
{
void HatVoice::start (float, int noteNumber, int, std::uint32_t) noexcept
{
    active = true;
    open = noteNumber == 46;
    age = 0;
    fadeLeft = -1;
}

void HatVoice::startFade() noexcept
{
    fadeLeft = (int) (sampleRate * 0.003);
}

void HatVoice::render (float*, float*, int) noexcept
{
    active = false;
}
} // namespace pelmora
