#include "FakeGroove.h"

#include <cmath>

namespace pelmora::test
{
void FakeGroove::play (double nowMs) noexcept
{
    if (startMs < 0.0)
        startMs = nowMs;
    const double beat = bpm * (nowMs - startMs) / 60000.0;

    state.playing = true;
    state.hostPlaying = fromHost;
    state.bpm = bpm;
    state.positionBeats = beat;
    state.currentChord = (int) std::floor (beat / 8.0) % 4;

    for (; nextHalfBeat <= beat; nextHalfBeat += 0.5)
    {
        const bool onBeat = std::fmod (nextHalfBeat, 1.0) == 0.0;
        hit (onBeat ? kickPart : hatsPart);
        if (onBeat && std::fmod (nextHalfBeat, 2.0) == 1.0)
            hit (clapPart);
        if (std::fmod (nextHalfBeat, 6.0) == 0.0)
            hit (stabsPart);
    }
}

void FakeGroove::stop() noexcept
{
    state.playing = false;
    state.hostPlaying = false;
}

void FakeGroove::hit (int part) noexcept
{
    state.triggerCounts[(size_t) part].fetch_add (1);
}
} // namespace pelmora::test
