#include "KickVoice.h"

namespace pelmora
{
void KickVoice::start (float, int, std::uint32_t) noexcept
{
    active = true;
    age = 0;
    fadeLeft = -1;
}

void KickVoice::startFade() noexcept
{
    fadeLeft = (int) (sampleRate * 0.004);
}

void KickVoice::render (float*, float*, int) noexcept
{
    active = false;
}
} // namespace pelmora
