#include "core/Names.h"
#include "editor/ui/Selector.h"
#include "editor/ui/Stepper.h"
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
juce::TextButton& childButton (juce::Component& parent, int index)
{
    return *dynamic_cast<juce::TextButton*> (parent.getChildComponent (index));
}

void clickCentre (juce::Component& c)
{
    test::Mouse::click (c, c.getLocalBounds().getCentre().toFloat());
}

struct StepperFixture : public ::testing::Test
{
    Processor processor;
    theme::LookAndFeel lnf;
    test::Window window { lnf, 240, 60 };
    test::ParameterRecorder key { *processor.parameters.getParameter (ids::key) };
    Stepper stepper { processor.parameters, ids::key, keyNames() };

    juce::TextButton& prev() { return childButton (stepper, 0); }
    juce::TextButton& lcd() { return childButton (stepper, 1); }
    juce::TextButton& next() { return childButton (stepper, 2); }

    void SetUp() override { window.add (stepper, { 10, 16, 152, 28 }); }
};
} // namespace

TEST_F (StepperFixture, LayoutTextsAndTooltips)
{
    EXPECT_EQ (prev().getBounds(), juce::Rectangle<int> (0, 0, 26, 28));
    EXPECT_EQ (next().getBounds(), juce::Rectangle<int> (126, 0, 26, 28));
    EXPECT_EQ (lcd().getBounds(), juce::Rectangle<int> (29, 0, 94, 28));
    EXPECT_EQ (prev().getButtonText(), "<");
    EXPECT_EQ (next().getButtonText(), ">");
    EXPECT_EQ (lcd().getButtonText(), "A");
    EXPECT_EQ (lcd().getTooltip(), "Key: click for the list, or use the arrows");
    EXPECT_EQ (prev().getTooltip(), "Previous key");
    EXPECT_EQ (next().getTooltip(), "Next key");
    test::savePng (test::render (stepper), "stepper-key");
}

TEST_F (StepperFixture, ArrowsWrapAroundWithOneGestureEach)
{
    key.automate (11.0f);
    EXPECT_EQ (lcd().getButtonText(), "B");

    clickCentre (next());
    EXPECT_EQ (key.value(), 0.0f);
    EXPECT_EQ (lcd().getButtonText(), "C");
    EXPECT_EQ (key.events, "(v)");

    key.clear();
    clickCentre (prev());
    EXPECT_EQ (key.value(), 11.0f);
    EXPECT_EQ (lcd().getButtonText(), "B");
    EXPECT_EQ (key.events, "(v)");

    clickCentre (prev());
    EXPECT_EQ (lcd().getButtonText(), "A#");
}

TEST_F (StepperFixture, HostAutomationUpdatesTheDisplay)
{
    key.automate (3.0f);
    EXPECT_EQ (lcd().getButtonText(), "D#");
    key.automate (0.0f);
    EXPECT_EQ (lcd().getButtonText(), "C");
    EXPECT_EQ (key.events, "");
}

TEST_F (StepperFixture, PopupListsTheItemsWithTheCurrentOneTicked)
{
    clickCentre (lcd());
    auto* menu = test::openMenu();
    ASSERT_NE (menu, nullptr);

    auto items = test::menuItems (*menu);
    ASSERT_EQ ((int) items.size(), keyNames().size());
    for (int i = 0; i < (int) items.size(); ++i)
    {
        EXPECT_EQ (items[(size_t) i].text, keyNames()[i]);
        EXPECT_EQ (items[(size_t) i].ticked, i == 9) << i;
    }
    auto image = test::render (*menu);
    test::savePng (image, "stepper-menu");
    // drawn in the plug-in's style: panel background inside a 1 px border
    EXPECT_TRUE (test::near (image.getPixelAt (image.getWidth() - 3, image.getHeight() / 2), theme::panel, 1));

    // choosing the ticked item sends nothing
    test::chooseMenuItem (*menu, 9);
    ASSERT_TRUE (test::pumpUntil (test::menuIsClosed));
    test::pumpMessages (20);
    EXPECT_EQ (key.events, "");
    EXPECT_EQ (key.value(), 9.0f);
}

TEST_F (StepperFixture, ChoosingAnotherItemSendsOneCompleteGesture)
{
    clickCentre (lcd());
    auto* menu = test::openMenu();
    ASSERT_NE (menu, nullptr);
    test::chooseMenuItem (*menu, 4);
    ASSERT_TRUE (test::pumpUntil ([this] { return key.events.isNotEmpty(); }));
    EXPECT_EQ (key.events, "(v)");
    EXPECT_EQ (key.value(), 4.0f);
    EXPECT_EQ (lcd().getButtonText(), "E");
}

TEST_F (StepperFixture, DismissedMenuChangesNothing)
{
    clickCentre (lcd());
    auto* menu = test::openMenu();
    ASSERT_NE (menu, nullptr);
    test::pressKey (*menu, juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (test::pumpUntil (test::menuIsClosed));
    test::pumpMessages (20);
    EXPECT_EQ (key.events, "");
}

TEST (Stepper, DestroyedWhileItsMenuIsOpenIgnoresTheLateResult)
{
    Processor processor;
    theme::LookAndFeel lnf;
    test::Window window (lnf, 240, 60);
    test::ParameterRecorder chords (*processor.parameters.getParameter (ids::chords));
    auto stepper = std::make_unique<Stepper> (processor.parameters, ids::chords, progressionNames());
    window.add (*stepper, { 10, 16, 200, 28 });

    clickCentre (childButton (*stepper, 1));
    auto* menu = test::openMenu();
    ASSERT_NE (menu, nullptr);

    stepper.reset();
    test::chooseMenuItem (*menu, 3);
    ASSERT_TRUE (test::pumpUntil (test::menuIsClosed));
    test::pumpMessages (20);
    EXPECT_EQ (chords.events, "");
    EXPECT_EQ (chords.value(), 0.0f);
}

//==============================================================================
namespace
{
struct SelectorFixture : public ::testing::Test
{
    Processor processor;
    theme::LookAndFeel lnf;
    test::Window window { lnf, 320, 140 };
    test::ParameterRecorder bars { *processor.parameters.getParameter (ids::bars) };
    ui::Selector selector { processor.parameters, ids::bars, { "1 BAR", "2 BARS", "4 BARS" } };

    juce::TextButton& button (int i) { return childButton (selector, i); }

    std::vector<int> lit()
    {
        std::vector<int> on;
        for (int i = 0; i < selector.getNumChildComponents(); ++i)
            if (button (i).getToggleState())
                on.push_back (i);
        return on;
    }

    void SetUp() override
    {
        selector.horizontal = true;
        window.add (selector, { 72, 10, 230, 30 });
    }
};
} // namespace

TEST_F (SelectorFixture, ExactlyOneLitButtonFollowingTheParameter)
{
    EXPECT_EQ (lit(), std::vector<int> { 2 });
    EXPECT_EQ (button (1).getTitle(), "Bars: 2 BARS");
    EXPECT_TRUE (button (1).getWantsKeyboardFocus());

    bars.automate (0.0f);
    EXPECT_EQ (lit(), std::vector<int> { 0 });
    EXPECT_EQ (bars.events, "");
    test::savePng (test::render (selector), "selector-bars");
}

TEST_F (SelectorFixture, ClickingTheLitButtonSendsNothingAndKeepsItLit)
{
    clickCentre (button (2));
    EXPECT_EQ (bars.events, "");
    EXPECT_EQ (lit(), std::vector<int> { 2 });

    clickCentre (button (0));
    EXPECT_EQ (bars.events, "(v)");
    EXPECT_EQ (bars.value(), 0.0f);
    EXPECT_EQ (lit(), std::vector<int> { 0 });
}

TEST_F (SelectorFixture, SlotArithmetic)
{
    // 230 px / 3: slots of 76, buttons 74 wide, 2 px left over
    EXPECT_EQ (button (0).getBounds(), juce::Rectangle<int> (1, 0, 74, 30));
    EXPECT_EQ (button (1).getBounds(), juce::Rectangle<int> (77, 0, 74, 30));
    EXPECT_EQ (button (2).getBounds(), juce::Rectangle<int> (153, 0, 74, 30));

    // stacked: 90 px / 3 = 30 px slots, buttons 28 high
    selector.horizontal = false;
    selector.setSize (100, 90);
    EXPECT_EQ (button (0).getBounds(), juce::Rectangle<int> (0, 1, 100, 28));
    EXPECT_EQ (button (2).getBounds(), juce::Rectangle<int> (0, 61, 100, 28));

    // too narrow for 2 px per slot: zero width, never negative
    selector.horizontal = true;
    selector.setSize (4, 30);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (button (i).getWidth(), 0) << i;
}

TEST (Selector, LightsSelectorHasSixtyEightPixelButtons)
{
    Processor processor;
    theme::LookAndFeel lnf;
    test::Window window (lnf, 200, 60);
    ui::Selector lights (processor.parameters, ids::lights, { "FULL", "CALM" });
    lights.horizontal = true;
    window.add (lights, { 10, 10, 140, 32 });
    EXPECT_EQ (childButton (lights, 0).getBounds(), juce::Rectangle<int> (1, 0, 68, 32));
    EXPECT_EQ (childButton (lights, 1).getBounds(), juce::Rectangle<int> (71, 0, 68, 32));
    EXPECT_TRUE (childButton (lights, 0).getToggleState());
    test::savePng (test::render (lights), "selector-lights");
}
