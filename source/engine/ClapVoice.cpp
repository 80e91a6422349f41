#include "ClapVoice.h"

namespace pelmora
{
void ClapVoice::start (float, int, int, std::uint32_t) noexcept
{
    active = true;
    age = 0;
}

void ClapVoice::render (float*, float*, int) noexcept
{
    active = false;
}
} // namespace pelmora
