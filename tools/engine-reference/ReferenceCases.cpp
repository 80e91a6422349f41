#include "ReferenceCases.h"

#include "Grooves.h"
#include "engine/SoundPresets.h"

namespace pelmora::reference
{
namespace
{
constexpr const char* partNames[4] { "kick", "clap", "hats", "stab" };

// Patterns that keep each part's voices busy: the shuffle kick, claps with a
// fill, 16th hats with open ones that get choked, and the Chicago stabs.
constexpr int soloPatterns[4] { 2, 3, 1, 1 };

ReferenceCase soloSound (int part, int sound)
{
    ReferenceCase c;
    c.name = std::string (partNames[part]) + "-sound-" + std::to_string (sound);
    for (int p = 0; p < 4; ++p)
        c.settings.partOn[(size_t) p] = p == part;
    c.settings.sound[(size_t) part] = sound;
    c.settings.pattern[(size_t) part] = soloPatterns[part];
    c.settings.chords = sound % 6;
    c.settings.key = (sound * 5) % 12;
    c.mix.space = (part == 1 || part == 3) ? 0.35f : 0.0f;
    c.mix.levelDb = { 0.0f, 0.0f, 0.0f, 0.0f };
    return c;
}

GrooveMix mixOf (float kick, float clap, float hats, float stab, float space, float volume)
{
    GrooveMix m;
    m.levelDb = { kick, clap, hats, stab };
    m.space = space;
    m.volumeDb = volume;
    return m;
}

ReferenceCase fromGroove (const grooves::Groove& groove, const std::string& name, double seconds)
{
    ReferenceCase c;
    c.name = name;
    c.settings = groove.settings;
    c.mix = groove.mix;
    c.seconds = seconds;
    c.sampleRate = grooves::sampleRate;
    c.bpm = grooves::bpm;
    c.preparedBlockSize = grooves::blockSize;
    c.blockSizes = { grooves::blockSize };
    return c;
}

// Levels, volume and space moving every half second: up, down, to the floors,
// the space off (its tail kept) and back on.
ReferenceCase mixChanges (const grooves::Groove& busy)
{
    auto c = fromGroove (busy, "mix-changes", 10.0);
    c.mix = mixOf (0.0f, -4.0f, -6.0f, -3.0f, 0.25f, -4.0f);
    const GrooveMix steps[] = {
        mixOf (-6.0f, 0.0f, -6.0f, 2.0f, 0.6f, -1.0f),
        mixOf (-60.0f, -4.0f, 0.0f, -3.0f, 0.0f, -4.0f),
        mixOf (-60.0f, -4.0f, 0.0f, -3.0f, 0.0f, -8.0f),
        mixOf (3.0f, -70.0f, -12.0f, 0.0f, 1.0f, 6.0f),
        mixOf (3.0f, -70.0f, -12.0f, 0.0f, 1.0f, 6.0f),
        mixOf (0.0f, -2.0f, -6.0f, -20.0f, 0.0005f, 0.0f),
        mixOf (0.0f, -2.0f, -6.0f, -20.0f, 0.4f, -100.0f),
        mixOf (-3.0f, -3.0f, -3.0f, -3.0f, 0.4f, -2.0f),
    };
    double at = 0.5;
    for (int round = 0; round < 2; ++round)
        for (const auto& m : steps)
        {
            c.mixChanges.push_back ({ at, m });
            at += 0.5;
        }
    return c;
}
} // namespace

std::vector<ReferenceCase> referenceCases()
{
    std::vector<ReferenceCase> cases;
    const auto measured = grooves::measuredGrooves();
    for (const auto& groove : measured)
        cases.push_back (fromGroove (groove, groove.name, 16.0));

    const int soundCounts[4] { numKickSounds, numClapSounds, numHatSounds, numStabSounds };
    for (int part = 0; part < 4; ++part)
        for (int sound = 0; sound < soundCounts[part]; ++sound)
            cases.push_back (soloSound (part, sound));

    const auto& busy = measured[1];
    const auto& pad = measured[2];
    cases.push_back (mixChanges (busy));

    auto stopped = fromGroove (pad, "stop-and-restart", 10.0);
    stopped.settings.pattern[3] = 1;
    stopped.pauses = { { 2.3, 3.6 }, { 6.1, 6.15 } };
    cases.push_back (stopped);

    auto at44 = fromGroove (busy, "busy-44100", 8.0);
    at44.sampleRate = 44100.0;
    cases.push_back (at44);

    auto at96 = fromGroove (pad, "pad-96000", 6.0);
    at96.sampleRate = 96000.0;
    at96.bpm = 131.0;
    cases.push_back (at96);

    auto oddBlocks = fromGroove (pad, "odd-blocks", 8.0);
    oddBlocks.preparedBlockSize = 173;
    oddBlocks.blockSizes = { 173 };
    cases.push_back (oddBlocks);

    // Blocks of every size, some larger than prepared (the engine renders them in parts).
    auto mixedBlocks = fromGroove (busy, "mixed-blocks", 8.0);
    mixedBlocks.blockSizes = { 1, 37, 512, 700, 96, 64, 2048, 5 };
    mixedBlocks.bpm = 97.0;
    cases.push_back (mixedBlocks);

    return cases;
}
} // namespace pelmora::reference
