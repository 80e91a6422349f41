#include "editor/ui/Knob.h"
#include "GuiTestSupport.h"
#include "ParameterRecorder.h"
#include "processor/Processor.h"
#include "theme/LookAndFeel.h"
#include "theme/Palette.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace
{
// A look-and-feel that counts how often a knob is drawn.
struct CountingLookAndFeel : public theme::LookAndFeel
{
    int knobsDrawn = 0;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float p, float a0, float a1, juce::Slider& s) override
    {
        ++knobsDrawn;
        theme::LookAndFeel::drawRotarySlider (g, x, y, w, h, p, a0, a1, s);
    }
};

juce::Label* valueBox (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

struct KnobFixture : public ::testing::Test
{
    Processor processor;
    CountingLookAndFeel lnf;
    test::Window window { lnf, 240, 120 };
    test::ParameterRecorder level { *processor.parameters.getParameter (ids::clapLevel) };
    ui::Knob knob { processor.parameters, ids::clapLevel, "Level", theme::accent, false };
    ui::ParamSlider& slider = knob.slider;

    void SetUp() override
    {
        window.add (knob, { 20, 10, 94, 92 });
        window.sendLookAndFeelChange(); // as the editor does once everything is in place
    }

    bool key (int code, juce::ModifierKeys mods = {})
    {
        return test::pressKey (slider, juce::KeyPress (code, mods, 0));
    }
};
} // namespace

TEST_F (KnobFixture, SetUpAsTheEditorNeedsIt)
{
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (0, 16, 94, 76));
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.getMouseDragSensitivity(), 220);
    EXPECT_TRUE (slider.isScrollWheelEnabled());
    EXPECT_TRUE (slider.getWantsKeyboardFocus());
    auto rotary = slider.getRotaryParameters();
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.25f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.75f);
    EXPECT_TRUE (rotary.stopAtEnd);
    EXPECT_EQ ((int) slider.getProperties()["tint"], (int) theme::accent.getARGB());
    EXPECT_FALSE ((bool) slider.getProperties()["bipolar"]);

    EXPECT_EQ (slider.getTitle(), "Clap level");
    EXPECT_EQ (slider.getTooltip(), juce::String (juce::CharPointer_UTF8 ("Clap level  \xc2\xb7  drag, scroll or type a value  \xc2\xb7  double-click resets")));
    auto* box = valueBox (slider);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getTooltip(), "Click to type a value");
    EXPECT_EQ (box->getText(), "-4.0 dB");
}

TEST_F (KnobFixture, KeyboardTable)
{
    // level: -36 .. 6 dB in 0.1 dB steps, default -4; 0.01 of the range is 0.42 dB
    struct Case
    {
        int key;
        juce::ModifierKeys mods;
        float before;
        float after;
    };
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
    const Case cases[] = {
        { juce::KeyPress::upKey, {}, -4.0f, -3.6f },
        { juce::KeyPress::rightKey, {}, -4.0f, -3.6f },
        { juce::KeyPress::downKey, {}, -4.0f, -4.4f },
        { juce::KeyPress::leftKey, {}, -4.0f, -4.4f },
        { juce::KeyPress::upKey, shift, -4.0f, -3.9f }, // a tenth of 0.42 dB, at least one 0.1 dB step
        { juce::KeyPress::downKey, shift, -4.0f, -4.1f },
        { juce::KeyPress::pageUpKey, {}, -4.0f, 0.2f },
        { juce::KeyPress::pageDownKey, {}, -4.0f, -8.2f },
        { juce::KeyPress::homeKey, {}, -4.0f, -36.0f },
        { juce::KeyPress::endKey, {}, -4.0f, 6.0f },
        { juce::KeyPress::deleteKey, {}, 2.5f, -4.0f },
        { juce::KeyPress::backspaceKey, {}, -20.0f, -4.0f },
    };
    for (auto& c : cases)
    {
        level.automate (c.before);
        EXPECT_TRUE (key (c.key, c.mods)) << c.key;
        EXPECT_NEAR (level.value(), c.after, 0.001f) << c.key << " shift " << c.mods.isShiftDown();
        EXPECT_EQ (level.events, "(v)") << c.key;
    }
}

TEST_F (KnobFixture, KeysAtTheEndsChangeNothingAndSendNothing)
{
    level.automate (6.0f);
    EXPECT_TRUE (key (juce::KeyPress::upKey));
    EXPECT_TRUE (key (juce::KeyPress::endKey));
    EXPECT_FLOAT_EQ (level.value(), 6.0f);

    level.automate (-36.0f);
    EXPECT_TRUE (key (juce::KeyPress::downKey));
    EXPECT_TRUE (key (juce::KeyPress::pageDownKey, juce::ModifierKeys::shiftModifier));
    EXPECT_FLOAT_EQ (level.value(), -36.0f);
    EXPECT_EQ (level.events, "");

    // keys outside the table go to the slider's own handling
    EXPECT_FALSE (key ('a'));
}

TEST_F (KnobFixture, ReturnOpensTheValueBoxAndTypedTextUsesTheParameterConversion)
{
    EXPECT_TRUE (key (juce::KeyPress::returnKey));
    auto* box = valueBox (slider);
    ASSERT_NE (box, nullptr);
    ASSERT_TRUE (box->isBeingEdited());
    auto* editor = box->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    test::savePng (test::render (knob), "knob-typing");

    editor->selectAll();
    for (auto c : juce::String ("-12.5 dB"))
        test::pressKey (*editor, juce::KeyPress (0, {}, c));
    EXPECT_EQ (editor->getText(), "-12.5 dB");
    test::pressKey (*editor, juce::KeyPress (juce::KeyPress::returnKey));

    // the editor hands Return on through a message
    EXPECT_TRUE (test::pumpUntil ([box] { return ! box->isBeingEdited(); }));
    EXPECT_FLOAT_EQ (level.value(), -12.5f);
    EXPECT_EQ (level.events, "(v)");
    EXPECT_EQ (box->getText(), "-12.5 dB");
}

TEST_F (KnobFixture, DoubleClickAndAltClickReset)
{
    level.automate (3.0f);
    const auto centre = slider.getLocalBounds().withTrimmedBottom (22).getCentre().toFloat();
    test::Mouse::doubleClick (slider, centre);
    EXPECT_FLOAT_EQ (level.value(), -4.0f);
    EXPECT_TRUE (level.events.contains ("(v)"));

    level.automate (-10.0f);
    test::Mouse::click (slider, centre, juce::ModifierKeys::altModifier);
    EXPECT_FLOAT_EQ (level.value(), -4.0f);
}

TEST_F (KnobFixture, DraggingUpByTwentyTwoPixelsMovesATenthOfTheRangeInOneGesture)
{
    // the full range is 220 px of drag; -4 dB + 0.1 x 42 dB = 0.2 dB
    const auto start = slider.getLocalBounds().withTrimmedBottom (22).getCentre().toFloat();
    test::Mouse::press (slider, start);
    for (int dy = 2; dy <= 22; dy += 4)
        test::Mouse::drag (slider, start.translated (0.0f, (float) -dy));
    test::Mouse::drag (slider, start.translated (0.0f, -22.0f));
    test::Mouse::release (slider, start.translated (0.0f, -22.0f));

    EXPECT_NEAR (level.value(), 0.2f, 0.05f);
    EXPECT_TRUE (level.events.startsWith ("(") && level.events.endsWith (")"));
    EXPECT_EQ (level.events.retainCharacters ("("), "(");
}

TEST_F (KnobFixture, SetDimTwiceRepaintsOnce)
{
    window.settle();
    const int before = lnf.knobsDrawn;

    knob.setDim (true);
    window.settle();
    const int afterFirst = lnf.knobsDrawn;
    EXPECT_GT (afterFirst, before);
    EXPECT_EQ (slider.findColour (juce::Slider::textBoxTextColourId), theme::textMuted);

    // the same state again touches nothing
    knob.setDim (true);
    window.settle();
    EXPECT_EQ (lnf.knobsDrawn, afterFirst);

    knob.setDim (false);
    window.settle();
    EXPECT_GT (lnf.knobsDrawn, afterFirst);
    EXPECT_EQ (slider.findColour (juce::Slider::textBoxTextColourId), theme::text);
}

TEST_F (KnobFixture, DrawsItsCaptionAndDial)
{
    auto normal = test::render (knob);
    knob.setDim (true);
    auto dimmed = test::render (knob);
    knob.setDim (false);
    test::savePng (normal, "knob-level");
    test::savePng (dimmed, "knob-level-dimmed");

    // caption in the top 15 rows, the 16th row empty
    auto inked = [] (const juce::Image& image, int row) {
        int n = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, row).getAlpha() > 40 ? 1 : 0;
        return n;
    };
    int captionInk = 0;
    for (int row = 0; row < 15; ++row)
        captionInk += inked (normal, row);
    EXPECT_GT (captionInk, 20);
    EXPECT_EQ (inked (normal, 15), 0);

    // the value text (drawn on a transparent image) turns muted when dimmed
    auto brightest = [] (const juce::Image& image) {
        int best = 0;
        for (int y = 72; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 200)
                    best = juce::jmax (best, (int) image.getPixelAt (x, y).getGreen());
        return best;
    };
    EXPECT_GT (brightest (normal), 0xd0);
    EXPECT_LE (brightest (dimmed), theme::textMuted.getGreen() + 2);
}

// Where a tint shows in a knob's picture, by quadrant of its dial (the dial's centre
// is the middle of the track's bounding box).
struct TintQuadrants
{
    int upperLeft = 0, upperRight = 0, lowerLeft = 0, lowerRight = 0;
    int inside = 0; // well inside the track: on the knob's body
};

TintQuadrants tintIn (const juce::Image& image, juce::Colour tint)
{
    juce::Rectangle<int> track;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (test::near (image.getPixelAt (x, y), theme::outline, 6) || test::near (image.getPixelAt (x, y), tint, 40))
                track = track.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : track.getUnion ({ x, y, 1, 1 });

    TintQuadrants q;
    const auto c = track.getCentre().toFloat();
    const float bodyRadius = 0.7f * (float) track.getWidth() / 2.0f;
    for (int y = track.getY(); y < track.getBottom(); ++y)
        for (int x = track.getX(); x < track.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (pixel.getAlpha() < 200 || ! test::near (pixel, tint, 40))
                continue;
            if (c.getDistanceFrom ({ (float) x, (float) y }) < bodyRadius)
                ++q.inside;
            else
                ++(y < c.y ? (x < c.x ? q.upperLeft : q.upperRight) : (x < c.x ? q.lowerLeft : q.lowerRight));
        }
    return q;
}

// Swing is bipolar: its arc runs from the top of the dial to the value, so at 15 %
// it lies up and to the left, where a plain knob's arc from the start never reaches.
// Tempo is the large knob: its pointer is a dot in the tint.
TEST (Knob, BipolarArcFromTheTopAndTheLargeKnobsTintedDot)
{
    Processor processor;
    theme::LookAndFeel lnf;
    test::Window window (lnf, 400, 200);
    ui::Knob swing (processor.parameters, ids::swing, "Swing", theme::amber, true);
    ui::Knob plain (processor.parameters, ids::swing, "Swing", theme::amber, false);
    ui::Knob tempo (processor.parameters, ids::bpm, "Tempo", theme::amber, false);
    window.add (swing, { 0, 0, 100, 92 });
    window.add (plain, { 0, 100, 100, 92 });
    window.add (tempo, { 110, 0, 160, 170 });
    window.sendLookAndFeelChange();

    const auto swingImage = test::render (swing), plainImage = test::render (plain), tempoImage = test::render (tempo);
    test::savePng (swingImage, "knob-swing-bipolar");
    test::savePng (tempoImage, "knob-tempo-large");

    const auto bipolar = tintIn (swingImage, theme::amber);
    const auto unipolar = tintIn (plainImage, theme::amber);
    EXPECT_GT (bipolar.upperLeft, 20) << "the bipolar arc reaches up to the top";
    EXPECT_LT (bipolar.upperRight, 10) << "only the round end of the arc at the top";
    EXPECT_EQ (bipolar.lowerRight, 0);
    EXPECT_EQ (unipolar.upperLeft, 0) << "a plain arc at 15 % stays low";
    EXPECT_GT (unipolar.lowerLeft, 20);

    EXPECT_GT (tintIn (tempoImage, theme::amber).inside, 10) << "the large knob's pointer is a dot in its tint";
    EXPECT_EQ (bipolar.inside, 0) << "the small knob's pointer is a line in the text colour";
}
