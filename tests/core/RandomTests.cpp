// RANDOM's history (back and forward through its presses) and what it keeps
// (parts and the chords it leaves alone), on the processor as the editor uses them.
#include "GestureRecorder.h"
#include "ParameterAccess.h"
#include "processor/Processor.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace pelmora
{
namespace
{
using test::setPlain;

// The nine settings RANDOM sets, in the order it sets them.
constexpr std::array<const char*, 9> randomIds { ids::kickSound, ids::kickPattern, ids::clapSound,
                                                 ids::clapPattern, ids::hatsSound, ids::hatsPattern,
                                                 ids::stabSound, ids::stabPattern, ids::chords };

using Values = std::vector<float>;

Values valuesOf (Processor& p, const char* const* first, const char* const* last)
{
    Values values;
    for (auto id = first; id != last; ++id)
        values.push_back (p.parameters.getRawParameterValue (*id)->load());
    return values;
}

Values nine (Processor& p) { return valuesOf (p, randomIds.data(), randomIds.data() + randomIds.size()); }
Values all (Processor& p) { return valuesOf (p, std::begin (ids::all), std::end (ids::all)); }

// A groove that is not the defaults, so that nothing comes back by accident.
void setAStartingGroove (Processor& p)
{
    const float start[] = { 5, 2, 3, 1, 2, 3, 7, 4, 3 };
    for (size_t i = 0; i < randomIds.size(); ++i)
        setPlain (p, randomIds[i], start[i]);
    setPlain (p, ids::kickLevel, -7.5f);
    setPlain (p, ids::swing, 33.0f);
}

// The begin/end pairs RANDOM sends for these settings, in its order.
juce::StringArray gesturesFor (const std::vector<const char*>& settings)
{
    juce::StringArray expected;
    for (auto* id : settings)
    {
        expected.add (juce::String ("begin ") + id);
        expected.add (juce::String ("end ") + id);
    }
    return expected;
}
} // namespace

TEST (RandomHistory, ThreePressesBackThreeTimesForwardTwiceAndANewPressDropsTheForwardStep)
{
    Processor p;
    setAStartingGroove (p);
    const auto before = nine (p);
    auto& randomiser = p.randomiser;
    EXPECT_FALSE (randomiser.canGoBack());
    EXPECT_FALSE (randomiser.canGoForward());

    juce::Random random (27);
    std::vector<Values> after;
    for (int press = 0; press < 3; ++press)
    {
        ASSERT_TRUE (p.randomise (random));
        after.push_back (nine (p));
    }
    ASSERT_NE (after[0], before);
    ASSERT_NE (after[1], after[2]);

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (randomiser.back());
    EXPECT_EQ (nine (p), before);
    EXPECT_FALSE (randomiser.canGoBack());
    EXPECT_FALSE (randomiser.back());
    EXPECT_EQ (nine (p), before);

    EXPECT_TRUE (randomiser.forward());
    EXPECT_TRUE (randomiser.forward());
    EXPECT_EQ (nine (p), after[1]);
    EXPECT_TRUE (randomiser.canGoForward());

    ASSERT_TRUE (p.randomise (random));
    const auto fresh = nine (p);
    EXPECT_FALSE (randomiser.canGoForward());
    EXPECT_FALSE (randomiser.forward());
    EXPECT_EQ (nine (p), fresh);

    EXPECT_TRUE (randomiser.back());
    EXPECT_EQ (nine (p), after[1]);
    EXPECT_TRUE (randomiser.back());
    EXPECT_TRUE (randomiser.back());
    EXPECT_EQ (nine (p), before);
    EXPECT_FALSE (randomiser.canGoBack());
}

// Back restores the settings as they were just before the press it goes back from,
// hand changes made before that press included, and touches nothing else.
TEST (RandomHistory, BackLeavesTheHandChangesMadeBetweenPresses)
{
    Processor p;
    setAStartingGroove (p);
    const auto start = all (p);
    juce::Random random (4);

    ASSERT_TRUE (p.randomise (random));
    setPlain (p, ids::kickSound, 6.0f);   // one of RANDOM's settings
    setPlain (p, ids::kickLevel, -20.0f); // and two of the others
    setPlain (p, ids::swing, 60.0f);
    const auto beforeSecond = all (p);

    ASSERT_TRUE (p.randomise (random));
    setPlain (p, ids::volume, -9.0f); // after the last press
    ASSERT_TRUE (p.randomiser.back());

    auto expected = beforeSecond;
    expected[(size_t) ids::indexOf (ids::volume)] = -9.0f;
    EXPECT_EQ (all (p), expected);

    // Back again: the nine as before the first press; the hand changes to the others stay.
    ASSERT_TRUE (p.randomiser.back());
    expected = start;
    for (const auto& [id, value] : { std::pair { ids::kickLevel, -20.0f }, { ids::swing, 60.0f }, { ids::volume, -9.0f } })
        expected[(size_t) ids::indexOf (id)] = value;
    EXPECT_EQ (all (p), expected);
}

// Back and forward reach the host as RANDOM does: one complete gesture for each
// setting the press set, in its order, whether or not the value moves.
TEST (RandomHistory, BackAndForwardSendACompleteGestureForEachSettingThePressSet)
{
    struct Case
    {
        const char* name;
        std::vector<int> kept;
        std::vector<const char*> settings;
    };
    const Case cases[] = {
        { "nothing kept", {}, { randomIds.begin(), randomIds.end() } },
        { "kick and the chords kept", { 0, RandomKeeps::chords }, { ids::clapSound, ids::clapPattern, ids::hatsSound, ids::hatsPattern, ids::stabSound, ids::stabPattern } },
    };

    for (const auto& c : cases)
    {
        Processor p;
        for (const int keep : c.kept)
            p.randomiser.setKept (keep, true);
        juce::Random random (8);
        test::GestureRecorder recorder (p);

        ASSERT_TRUE (p.randomise (random)) << c.name;
        EXPECT_EQ (recorder.gestures(), gesturesFor (c.settings)) << c.name;

        recorder.events.clear();
        ASSERT_TRUE (p.randomiser.back()) << c.name;
        EXPECT_EQ (recorder.gestures(), gesturesFor (c.settings)) << c.name;

        recorder.events.clear();
        ASSERT_TRUE (p.randomiser.forward()) << c.name;
        EXPECT_EQ (recorder.gestures(), gesturesFor (c.settings)) << c.name;

        recorder.events.clear();
        EXPECT_FALSE (p.randomiser.forward()) << c.name;
        EXPECT_TRUE (recorder.events.isEmpty()) << c.name;
    }
}

TEST (RandomHistory, GoesBackThroughTheLastHundredPresses)
{
    Processor p;
    juce::Random random (99);
    std::vector<Values> before;
    for (int press = 0; press < 130; ++press)
    {
        before.push_back (nine (p));
        ASSERT_TRUE (p.randomise (random));
    }

    int steps = 0;
    while (p.randomiser.back())
    {
        ++steps;
        ASSERT_EQ (nine (p), before[before.size() - (size_t) steps]) << steps << " steps back";
    }
    EXPECT_EQ (steps, 100);
}

// Kept settings never change; the others get what the same source gives them
// with nothing kept, since RANDOM draws all nine whatever it keeps.
TEST (RandomKeeps, KeptStabsAndChordsStayThroughTwentySeededPressesAndTheOthersChange)
{
    Processor kept, free;
    for (auto* p : { &kept, &free })
        setAStartingGroove (*p);
    kept.randomiser.setKept (ids::stabsPart, true);
    kept.randomiser.setKept (RandomKeeps::chords, true);
    const auto start = nine (kept);

    test::GestureRecorder recorder (kept);
    juce::Random keptSource (20), freeSource (20);
    std::array<int, 9> changes {};
    for (int press = 0; press < 20; ++press)
    {
        ASSERT_TRUE (kept.randomise (keptSource));
        ASSERT_TRUE (free.randomise (freeSource));
        const auto now = nine (kept), unkept = nine (free);
        for (size_t i = 0; i < 9; ++i)
        {
            const bool isKept = i >= 6;
            if (isKept)
                EXPECT_EQ (now[i], start[i]) << randomIds[i] << " press " << press;
            else
                EXPECT_EQ (now[i], unkept[i]) << randomIds[i] << " press " << press;
            changes[i] += now[i] != start[i] ? 1 : 0;
        }
    }
    for (size_t i = 0; i < 6; ++i)
        EXPECT_GT (changes[i], 0) << randomIds[i] << " never changed";

    for (auto* id : { ids::stabSound, ids::stabPattern, ids::chords })
        EXPECT_FALSE (recorder.events.joinIntoString (",").contains (id)) << id << " was touched";
}

TEST (RandomKeeps, WithEverythingKeptRandomChangesNothingAndIsNoStep)
{
    Processor p;
    setAStartingGroove (p);
    for (int keep = 0; keep < RandomKeeps::count; ++keep)
        p.randomiser.setKept (keep, true);
    EXPECT_TRUE (p.randomiser.keepsEverything());
    const auto before = all (p);

    test::GestureRecorder recorder (p);
    juce::Random random (3);
    EXPECT_FALSE (p.randomise (random));
    EXPECT_EQ (all (p), before);
    EXPECT_TRUE (recorder.events.isEmpty());
    EXPECT_FALSE (p.randomiser.canGoBack());

    p.randomiser.setKept (1, false);
    EXPECT_FALSE (p.randomiser.keepsEverything());
    EXPECT_TRUE (p.randomise (random));
    EXPECT_EQ (recorder.gestures(), gesturesFor ({ ids::clapSound, ids::clapPattern }));
}

// The history and the keeps belong to the instance while it lives: the project's
// state is the parameters' values alone, as before, so any version reads it.
TEST (RandomKeeps, NeitherTheKeepsNorTheHistoryGoIntoTheSavedState)
{
    Processor worked, plain;
    juce::Random random (12);
    worked.randomise (random);
    worked.randomise (random);
    worked.randomiser.back();
    worked.randomiser.setKept (2, true);
    worked.randomiser.setKept (RandomKeeps::chords, true);

    juce::MemoryBlock workedState, plainState;
    worked.getStateInformation (workedState);
    plain.setStateInformation (workedState.getData(), (int) workedState.getSize());
    plain.getStateInformation (plainState);
    EXPECT_EQ (workedState, plainState);

    EXPECT_FALSE (plain.randomiser.canGoBack());
    EXPECT_FALSE (plain.randomiser.isKept (2));

    // Restoring a project changes the settings, not what the instance remembers.
    worked.setStateInformation (plainState.getData(), (int) plainState.getSize());
    EXPECT_TRUE (worked.randomiser.isKept (2));
    EXPECT_TRUE (worked.randomiser.canGoBack());
    EXPECT_TRUE (worked.randomiser.canGoForward());
}
} // namespace pelmora
