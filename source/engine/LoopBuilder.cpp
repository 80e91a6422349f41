#include "LoopBuilder.h"

#include "Patterns.h"
#include "Progressions.h"

#include <algorithm>

namespace pelmora
{
namespace
{
constexpr int stepsPerBar = 16;
constexpr double beatsPerStep = 0.25;

int loopBars (int bars)
{
    if (bars <= 1)
        return 1;
    return bars == 2 ? 2 : 4;
}

struct NoteAppender
{
    LoopEvents& out;

    void add (double start, double length, float velocity, int part, int note)
    {
        if (out.count >= LoopEvents::capacity)
            return;

        auto& e = out.events[(size_t) out.count++];
        e.startBeat = start;
        e.lengthBeats = length;
        e.velocity = velocity;
        e.part = (std::uint8_t) part;
        e.note = (std::uint8_t) note;
        e.index = 0;
    }
};

void addKick (NoteAppender& notes, char c, double t)
{
    if (c == '.')
        return;
    notes.add (t, 0.25, c == 'x' ? 1.0f : (c == 'o' ? 0.72f : 0.5f), 0, 36);
}

void addClap (NoteAppender& notes, char c, double t)
{
    if (c == '.')
        return;
    notes.add (t, 0.25, c == 'x' ? 1.0f : (c == 'o' ? 0.7f : 0.42f), 1, 39);
}

void addHat (NoteAppender& notes, char c, double t)
{
    if (c == 'O')
        notes.add (t, 0.5, 0.9f, 2, 46);
    else if (c == 'c')
        notes.add (t, 0.25, 0.85f, 2, 42);
    else if (c == 'g')
        notes.add (t, 0.25, 0.5f, 2, 42);
}

int stabSteps (char c)
{
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'g')
        return 10 + (c - 'a');
    return 0;
}

float stabVelocity (int step)
{
    if (step % 16 == 0)
        return 0.95f;
    return step % 4 == 2 ? 0.88f : 0.8f;
}

void addStab (NoteAppender& notes, const GrooveSettings& s, char c, int step, int totalSteps, double t)
{
    const int steps = stabSteps (c);
    if (steps == 0)
        return;

    const auto chord = chordNotes (s, step / stepsPerBar);
    const double length = std::min (totalSteps - step, steps) * beatsPerStep;
    const float velocity = stabVelocity (step);

    for (int n = 0; n < chord.count; ++n)
        notes.add (t, length, velocity, 3, chord.notes[(size_t) n]);
}
} // namespace

void buildLoop (const GrooveSettings& s, LoopEvents& out)
{
    out.count = 0;

    const int bars = loopBars (s.bars);
    const int totalSteps = bars * stepsPerBar;
    out.lengthBeats = bars * 4.0;

    const double swingSteps = std::clamp ((double) s.swing, 0.0, 1.0) / 3.0;
    const char* patterns[numParts];
    for (int part = 0; part < numParts; ++part)
        patterns[part] = patternFor (part, s.pattern[(size_t) part]);

    NoteAppender notes { out };

    for (int step = 0; step < totalSteps; ++step)
    {
        const double t = (step + ((step & 1) != 0 ? swingSteps : 0.0)) * beatsPerStep;
        const int position = step % patternSteps;

        if (s.partOn[0]) addKick (notes, patterns[0][position], t);
        if (s.partOn[1]) addClap (notes, patterns[1][position], t);
        if (s.partOn[2]) addHat (notes, patterns[2][position], t);
        if (s.partOn[3]) addStab (notes, s, patterns[3][position], step, totalSteps, t);
    }

    for (int i = 0; i < out.count; ++i)
        out.events[(size_t) i].index = (std::uint16_t) i;
}

ChordNotes chordNotes (const GrooveSettings& s, int bar)
{
    const auto& entry = chordEntry (s.chords, bar);
    const int base = 48 + std::clamp (s.key, 0, 11) + entry.rootOffset;

    ChordNotes chord;
    chord.count = entry.noteCount;

    double sum = 0.0;
    for (int i = 0; i < entry.noteCount; ++i)
    {
        chord.notes[(size_t) i] = base + entry.intervals[i];
        sum += chord.notes[(size_t) i];
    }

    // Voice the chord so that its mean lies from 59 up to just under 71.
    const double mean = sum / entry.noteCount;
    int shift = 0;
    while (mean + shift > 70.0)
        shift -= 12;
    while (mean + shift < 59.0)
        shift += 12;

    for (int i = 0; i < entry.noteCount; ++i)
        chord.notes[(size_t) i] += shift;

    return chord;
}
} // namespace pelmora
