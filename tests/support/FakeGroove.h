#pragma once

#include "vocabulary/PlayState.h"

namespace pelmora::test
{
// What the audio thread publishes while a groove plays at a fixed tempo, on a
// clock in milliseconds: the kick on every beat, the clap on 2 and 4, the hats
// on the off-beats, the stabs every bar and a half, and the next chord every
// two bars. The stage's and the editor's scenes, the tests and the benchmarks
// drive the play state with it.
class FakeGroove
{
public:
    FakeGroove (PlayState& stateToPublish, double tempo, bool playedByTheHost = false) noexcept
        : state (stateToPublish), bpm (tempo), fromHost (playedByTheHost)
    {
    }

    // Publishes the groove as it stands at nowMs; the first call starts it on beat 0.
    void play (double nowMs) noexcept;

    // Publishes the transport stopped.
    void stop() noexcept;

    // A note of the part.
    void hit (int part) noexcept;

    void setFromHost (bool playedByTheHost) noexcept { fromHost = playedByTheHost; }

private:
    PlayState& state;
    double bpm;
    bool fromHost;
    double startMs = -1.0;
    double nextHalfBeat = 0.0;
};
} // namespace pelmora::test
