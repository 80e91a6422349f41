// The transport button, the preview it switches, the stage click, the meter and
// the Tempo knob's dim state, with the processor rendering real blocks.
#include "EditorFixture.h"

#include "vocabulary/ParameterIds.h"

#include <algorithm>
#include <iterator>

using namespace pelmora;
using pelmora::test::EditorFixture;
using pelmora::test::Mouse;

namespace
{
bool dimmed (ui::Knob& k) { return (bool) k.slider.getProperties()["dim"]; }

constexpr float audible = 0.01f;
constexpr float silent = 1.0e-4f;
} // namespace

TEST_F (EditorFixture, PlayTogglesThePreviewAndTheSound)
{
    EXPECT_EQ (editor->playButton.getButtonText(), "PLAY");
    EXPECT_LT (render (1.0), silent);

    click (editor->playButton);
    EXPECT_TRUE (processor.playState.previewOn.load());
    EXPECT_EQ (editor->playButton.getButtonText(), "STOP");
    EXPECT_GT (render (2.0), audible);

    click (editor->playButton);
    EXPECT_FALSE (processor.playState.previewOn.load());
    EXPECT_EQ (editor->playButton.getButtonText(), "PLAY");
    render (4.0); // the last notes and the space ring out
    EXPECT_LT (render (0.5), silent);
}

TEST_F (EditorFixture, WhileTheHostPlaysTheButtonReadsInSyncAndTheStageClickDoesNothing)
{
    host (true, 126.0);
    editor->timerCallback();
    EXPECT_EQ (editor->playButton.getButtonText(), "IN SYNC");
    EXPECT_FALSE (editor->playButton.isEnabled());

    click (editor->playButton);
    Mouse::click (editor->stage, { 500.0f, 200.0f });
    EXPECT_FALSE (processor.playState.previewOn.load());

    // one tick after the host stops the button reads PLAY again
    host (false, {});
    editor->timerCallback();
    EXPECT_EQ (editor->playButton.getButtonText(), "PLAY");
    EXPECT_TRUE (editor->playButton.isEnabled());
}

TEST_F (EditorFixture, StageClickTogglesThePreviewWhileTheHostIsStopped)
{
    Mouse::click (editor->stage, { 500.0f, 200.0f });
    EXPECT_TRUE (processor.playState.previewOn.load());
    EXPECT_EQ (editor->playButton.getButtonText(), "STOP");
    EXPECT_GT (render (2.0), audible);

    Mouse::click (editor->stage, { 300.0f, 100.0f });
    EXPECT_FALSE (processor.playState.previewOn.load());
    EXPECT_EQ (editor->playButton.getButtonText(), "PLAY");
}

TEST_F (EditorFixture, APreviewThatWasOnResumesWhenTheHostStopsAgain)
{
    click (editor->playButton);
    host (true, 120.0);
    editor->timerCallback();
    EXPECT_EQ (editor->playButton.getButtonText(), "IN SYNC");

    host (false, {});
    editor->timerCallback();
    EXPECT_EQ (editor->playButton.getButtonText(), "STOP");
    EXPECT_GT (render (2.0), audible);
}

TEST_F (EditorFixture, TempoKnobIsDimmedWhileTheHostGivesATempo)
{
    EXPECT_FALSE (dimmed (editor->tempoKnob));

    host (false, 118.0); // stopped, but with a tempo
    editor->timerCallback();
    EXPECT_TRUE (dimmed (editor->tempoKnob));

    host (false, {});
    editor->timerCallback();
    EXPECT_FALSE (dimmed (editor->tempoKnob));
}

TEST_F (EditorFixture, TheMeterTakesThePeakOnceATick)
{
    click (editor->playButton);
    render (1.0);
    ASSERT_GT (processor.playState.peakLevel.load(), 0.0f);

    editor->timerCallback();
    EXPECT_EQ (processor.playState.peakLevel.load(), 0.0f);
}

TEST_F (EditorFixture, RandomSendsNineCompleteGesturesInOrder)
{
    constexpr juce::int64 seed = 20240611;
    editor->random.setSeed (seed);
    juce::Random expected (seed);

    const char* drawn[] = { ids::kickSound, ids::kickPattern, ids::clapSound, ids::clapPattern,
                            ids::hatsSound, ids::hatsPattern, ids::stabSound, ids::stabPattern, ids::chords };
    const int sizes[] = { 8, 4, 4, 4, 4, 4, 8, 6, 6 };

    // a part that is off is still drawn; nothing but sounds, rhythms and chords moves
    parameter (ids::clapOn).setValueNotifyingHost (0.0f);
    juce::StringArray untouched;
    for (auto* id : ids::all)
        if (std::find_if (std::begin (drawn), std::end (drawn), [id] (const char* d) { return juce::String (d) == id; }) == std::end (drawn))
            untouched.add (id);
    std::vector<float> before;
    for (auto& id : untouched)
        before.push_back (plainValue (id));

    test::GestureLog log (processor);
    click (editor->randomButton);

    juce::StringArray expectedLog;
    for (auto* id : drawn)
        expectedLog.addArray ({ juce::String (id) + "(", juce::String (id) + "v", juce::String (id) + ")" });
    EXPECT_EQ (log.entries.joinIntoString (" "), expectedLog.joinIntoString (" "));

    for (size_t i = 0; i < std::size (drawn); ++i)
        EXPECT_EQ ((int) plainValue (drawn[i]), expected.nextInt (sizes[i])) << drawn[i];

    for (int i = 0; i < untouched.size(); ++i)
        EXPECT_EQ (plainValue (untouched[i]), before[(size_t) i]) << untouched[i];
    EXPECT_FALSE (processor.playState.previewOn.load());
    EXPECT_EQ (editor->exportPart, 0);
}

TEST_F (EditorFixture, ExportPartButtonsLightExactlyOne)
{
    click (editor->exportPartButtons[1]);
    EXPECT_EQ (editor->exportPart, 1);
    click (editor->exportPartButtons[1]); // the lit one stays lit
    click (editor->exportPartButtons[0]);
    EXPECT_EQ (editor->exportPart, 0);
    for (size_t i = 0; i < editor->exportPartButtons.size(); ++i)
        EXPECT_EQ (editor->exportPartButtons[i].getToggleState(), i == 0) << i;
}
