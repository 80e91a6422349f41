// The stage view on a real processor: what it reads from the play state and the
// parameters, its read-outs, its crowd and its click.
#include "StageTestSupport.h"

#include "stage/scene/ReadOuts.h"

#include <climits>

namespace pelmora
{
namespace
{
using namespace test;

class StageViewTest : public ::testing::Test
{
protected:
    Processor processor;
};

TEST_F (StageViewTest, OpeningWhilePlayingShowsNoHitUntilTheNextNote)
{
    publishPlaying (processor, true, 124.0, 32.0);
    const int earlier[] = { 117, 58, 233, 40 };
    for (int part = 0; part < 4; ++part)
        addNotes (processor, part, earlier[part]);

    StageView view (sourceOf (processor));
    view.tick (1000.0);
    view.tick (1000.0 + frameMs);
    for (size_t part = 0; part < 4; ++part)
        EXPECT_EQ (view.animationState().pulses[part], 0.0f) << "part " << part;

    addNotes (processor, 3);
    view.tick (1000.0 + 2.0 * frameMs);
    EXPECT_GT (view.animationState().pulses[3], 0.8f);
    EXPECT_EQ (view.animationState().pulses[0], 0.0f);
}

TEST_F (StageViewTest, TriggerCounterThatWrapsStillRegisters)
{
    publishPlaying (processor, false, 124.0, 0.0);
    processor.playState.triggerCounts[2] = INT_MAX;

    StageView view (sourceOf (processor));
    view.tick (0.0);
    EXPECT_EQ (view.animationState().pulses[2], 0.0f);

    addNotes (processor, 2); // the atomic add wraps to INT_MIN
    view.tick (0.0);
    EXPECT_EQ (view.animationState().pulses[2], 1.0f);
}

TEST_F (StageViewTest, FollowsThePartSwitchesTheLightsAndTheChords)
{
    publishPlaying (processor, false, 124.0, 0.0);
    StageView view (sourceOf (processor));

    view.tick (0.0);
    EXPECT_FLOAT_EQ (view.animationState().energyTarget, 1.0f);
    EXPECT_FALSE (view.animationState().calm);

    for (const auto* id : ids::partOn)
        setPlainValue (processor, id, 0.0f);
    setPlainValue (processor, ids::lights, 1.0f);
    setPlainValue (processor, ids::chords, 4.0f);
    processor.playState.currentChord = 3;

    view.tick (frameMs);
    const auto& state = view.animationState();
    EXPECT_FLOAT_EQ (state.energyTarget, 0.1f);
    EXPECT_TRUE (state.calm);
    EXPECT_EQ (state.scene, (3 + 4) % 6);
    for (size_t part = 0; part < 4; ++part)
        EXPECT_EQ (state.partOn[part], 0.0f);

    publishStopped (processor);
    view.tick (2.0 * frameMs);
    EXPECT_EQ (view.animationState().energyTarget, 0.0f);
}

TEST_F (StageViewTest, StatusReadOutNamesTheTransportAndTheRoundedTempo)
{
    struct Case
    {
        bool playing;
        bool host;
        double bpm;
        const char* text;
    };
    const Case cases[] = {
        { false, false, 124.0, "PRESS PLAY OR START YOUR DAW" },
        { true, true, 123.6, "LIVE  124 BPM  FROM YOUR DAW" },
        { true, false, 124.0, "PREVIEW  124 BPM" },
        { true, false, 97.4, "PREVIEW  97 BPM" },
    };

    for (const auto& c : cases)
    {
        Processor p;
        p.playState.playing = c.playing;
        p.playState.hostPlaying = c.host;
        p.playState.bpm = c.bpm;
        StageView view (sourceOf (p));
        view.tick (0.0);
        EXPECT_EQ (view.statusText(), juce::String (c.text));
    }
}

TEST_F (StageViewTest, BarBeatReadOutWrapsTheBeatIntoTheLoop)
{
    setPlainValue (processor, ids::bars, 1.0f); // two bars
    StageView view (sourceOf (processor));

    view.tick (0.0);
    EXPECT_TRUE (view.barBeatText().isEmpty()) << "no bar/beat while stopped";

    publishPlaying (processor, true, 124.0, 13.5);
    view.tick (frameMs);
    EXPECT_EQ (view.animationState().beatPosition, 13.5);
    EXPECT_EQ (view.barBeatText(), "BAR 2 / 2   BEAT 2");

    publishPlaying (processor, true, 124.0, -0.5); // a host's pre-roll
    view.tick (2.0 * frameMs);
    EXPECT_EQ (view.barBeatText(), "BAR 2 / 2   BEAT 4");
}

TEST (StageReadOuts, BarAndBeatForEachLoopLength)
{
    struct Case
    {
        double position;
        int bars;
        const char* text;
    };
    const Case cases[] = {
        { 0.0, 4, "BAR 1 / 4   BEAT 1" },
        { 3.99, 4, "BAR 1 / 4   BEAT 4" },
        { 4.0, 4, "BAR 2 / 4   BEAT 1" },
        { 15.5, 4, "BAR 4 / 4   BEAT 4" },
        { 16.0, 4, "BAR 1 / 4   BEAT 1" },
        { 6.0, 1, "BAR 1 / 1   BEAT 3" },
        { -4.0, 2, "BAR 2 / 2   BEAT 1" },
        { 1000001.25, 2, "BAR 1 / 2   BEAT 2" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (readOuts::barBeatText (c.position, c.bars), juce::String (c.text)) << c.position;
}

TEST_F (StageViewTest, CrowdComesWithTheSizeAndStaysTheSameForTheSameWidth)
{
    StageView view (sourceOf (processor));
    EXPECT_TRUE (view.dancers().empty());

    view.setSize (stageWidth, stageHeight);
    const auto first = view.dancers();
    ASSERT_EQ (first.size(), 46u);

    view.setSize (600, stageHeight);
    EXPECT_NE (view.dancers().front().x, first.front().x);

    view.setSize (stageWidth, 200);
    const auto again = view.dancers();
    ASSERT_EQ (again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ (again[i].x, first[i].x);
        EXPECT_EQ (again[i].phase, first[i].phase);
        EXPECT_EQ (again[i].hairStyle, first[i].hairStyle);
    }
}

// The events go straight to the view: a window on a display without a window
// manager cannot be put on the desktop by the framework.
juce::MouseEvent mouseEventAt (StageView& view, juce::Point<float> position, juce::Point<float> downPosition, bool dragged)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Time downTime (1000);
    return { source, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &view, &view, juce::Time (1100), downPosition, downTime, 1, dragged };
}

TEST_F (StageViewTest, ReleasingTheMouseAnywhereCallsOnClickOnce)
{
    StageView view (sourceOf (processor));
    view.setSize (stageWidth, stageHeight);
    EXPECT_TRUE (view.isOpaque());
    bool self = false, children = true;
    view.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_FALSE (children);

    // no handler yet: a click does nothing
    view.mouseUp (mouseEventAt (view, { 10.0f, 10.0f }, { 10.0f, 10.0f }, false));

    int clicks = 0;
    view.onClick = [&clicks] { ++clicks; };

    const juce::Point<float> down (900.0f, 300.0f);
    view.mouseDown (mouseEventAt (view, down, down, false));
    EXPECT_EQ (clicks, 0) << "nothing happens on the press";
    view.mouseDrag (mouseEventAt (view, { 40.0f, 20.0f }, down, true));
    view.mouseUp (mouseEventAt (view, { 40.0f, 20.0f }, down, true)); // released elsewhere on the view
    EXPECT_EQ (clicks, 1);

    view.mouseDown (mouseEventAt (view, down, down, false));
    view.mouseUp (mouseEventAt (view, { 2000.0f, -50.0f }, down, true)); // released outside it
    EXPECT_EQ (clicks, 2);
}
} // namespace
} // namespace pelmora
