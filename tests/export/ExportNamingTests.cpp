/*
 * Tests the export helpers. fileName names the loop (part 0) and each of the four parts with a
 * fixed prefix, the part, the key where there are chords, and the tempo. soloCopy turns settings
 * into a copy that plays a single part for a part export, and exportTempo chooses which tempo to
 * use.
 */
#include "export/ExportNaming.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
struct NameCase
{
    int key;
    int part;
    double bpm;
    const char* expected;
};

TEST (ExportNaming, NamesTheLoopAndEachPartWithTheKeyOnlyWhereThereAreChords)
{
    // The key, as a minor name, shows only for the loop and the stabs; the tempo is rounded to a
    // whole BPM, so 127.6 gives 128 and 159.4 gives 159.
    const NameCase cases[] = {
        { 9, 0, 124.0, "TWK Pelmora Loop Am 124 BPM" },
        { 9, 1, 124.0, "TWK Pelmora Kick 124 BPM" },
        { 9, 2, 124.0, "TWK Pelmora Clap 124 BPM" },
        { 9, 3, 124.0, "TWK Pelmora Hats 124 BPM" },
        { 9, 4, 124.0, "TWK Pelmora Stabs Am 124 BPM" },
        { 1, 0, 80.0, "TWK Pelmora Loop C#m 80 BPM" },
        { 0, 4, 127.6, "TWK Pelmora Stabs Cm 128 BPM" },
        { 11, 0, 159.4, "TWK Pelmora Loop Bm 159 BPM" },
        { 25, 0, 124.0, "TWK Pelmora Loop Bm 124 BPM" }, // a key past B is read as B
    };

    for (const auto& c : cases)
    {
        GrooveSettings settings;
        settings.key = c.key;
        EXPECT_EQ (fileName (settings, c.part, c.bpm), juce::String (c.expected)) << "part " << c.part;
    }
}

TEST (ExportNaming, SoloingSwitchesOnThatPartAloneEvenWhenItWasOff)
{
    GrooveSettings settings;
    settings.partOn = { true, false, false, true };
    settings.pattern = { 1, 2, 3, 4 };

    // Export parts 1 to 4 map to settings parts 0 to 3, so only p == part − 1 is on, even for
    // parts that were off; the patterns are kept.
    for (int part = 1; part <= 4; ++part)
    {
        const auto solo = soloCopy (settings, part);
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ (solo.partOn[(size_t) p], p == part - 1) << "export part " << part << ", part " << p;
        EXPECT_EQ (solo.pattern, settings.pattern);
    }

    // Part 0, the whole loop, leaves partOn as it was.
    EXPECT_EQ (soloCopy (settings, 0).partOn, settings.partOn);
}

TEST (ExportNaming, TempoIsTheHostsWhenItHasOneElseTheTempoParameter)
{
    // A host tempo above zero wins; zero or negative falls back to the tempo parameter.
    EXPECT_DOUBLE_EQ (exportTempo (127.6, 124.0f), 127.6);
    EXPECT_DOUBLE_EQ (exportTempo (0.0, 124.0f), 124.0);
    EXPECT_DOUBLE_EQ (exportTempo (-1.0, 90.0f), 90.0);
}
} // namespace
} // namespace pelmora
