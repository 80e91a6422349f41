#include "editor/ui/ExportButton.h"
#include "GuiTestSupport.h"
#include "theme/LookAndFeel.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace
{
// The external drag is recorded instead of handed to the window system, so
// the tests never wait on a drag session.
struct RecordingExportButton : public ExportButton
{
    using ExportButton::ExportButton;
    juce::StringArray dragged;
    void startExternalDrag (const juce::File& file) override { dragged.add (file.getFullPathName()); }
};

struct ExportButtonFixture : public ::testing::Test
{
    theme::LookAndFeel lnf;
    test::Window window { lnf, 200, 200 };
    RecordingExportButton button { "WAV" };
    juce::TemporaryFile loop { ".wav" };
    int clicks = 0, provided = 0;
    juce::Point<float> start { 30.0f, 15.0f };

    void SetUp() override
    {
        ASSERT_TRUE (loop.getFile().replaceWithText ("RIFF"));
        button.getProperties().set ("primary", true);
        button.clickAction = [this] { ++clicks; };
        button.dragFileProvider = [this] { ++provided; return loop.getFile(); };
        window.add (button, { 70, 80, 60, 30 });
    }

    // Presses, moves through the given offsets from the press point, releases at the last.
    void gesture (std::initializer_list<juce::Point<float>> offsets)
    {
        test::Mouse::press (button, start);
        auto last = start;
        for (auto offset : offsets)
        {
            last = start + offset;
            test::Mouse::drag (button, last);
        }
        test::Mouse::release (button, last);
    }
};
} // namespace

TEST_F (ExportButtonFixture, UnderEightPixelsIsAClick)
{
    gesture ({ { 3.0f, 0.0f }, { 7.0f, 0.0f }, { 4.0f, 5.0f } });
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (provided, 0);
    EXPECT_TRUE (button.dragged.isEmpty());
}

TEST_F (ExportButtonFixture, EightPixelsOrMoreDragsOnceAndNeverClicks)
{
    gesture ({ { 8.0f, 0.0f }, { 30.0f, 10.0f }, { 120.0f, -70.0f }, { 10.0f, 2.0f } });
    EXPECT_EQ (provided, 1);
    EXPECT_EQ (button.dragged, juce::StringArray (loop.getFile().getFullPathName()));
    EXPECT_EQ (clicks, 0);

    // the next press starts afresh as a possible click
    gesture ({});
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (provided, 1);
}

TEST_F (ExportButtonFixture, EmptyFileStartsNoDragAndNoClick)
{
    button.dragFileProvider = [this] { ++provided; return juce::File(); };
    gesture ({ { 0.0f, 12.0f }, { 0.0f, 40.0f } });
    EXPECT_EQ (provided, 1);
    EXPECT_TRUE (button.dragged.isEmpty());
    EXPECT_EQ (clicks, 0);
}

TEST_F (ExportButtonFixture, WithoutAProviderEveryPressIsAClick)
{
    button.dragFileProvider = nullptr;
    gesture ({ { 20.0f, 0.0f }, { 60.0f, 50.0f } });
    EXPECT_EQ (clicks, 1);
    gesture ({ { 2.0f, 0.0f } });
    EXPECT_EQ (clicks, 2);
    EXPECT_TRUE (button.dragged.isEmpty());
}

// Drawn as the editor's primary buttons: filled with the accent, lighter at the top
// than at the bottom, a white label; pressed, its lower half darkens.
TEST_F (ExportButtonFixture, DrawsAsAPrimaryButton)
{
    const auto normal = test::render (button);
    test::Mouse::press (button, start);
    const auto pressed = test::render (button);
    test::Mouse::release (button, start);
    test::savePng (normal, "export-button-wav");
    test::savePng (pressed, "export-button-wav-pressed");

    // The fill beside the label: the accent's hue (red over green over blue), in its gradient.
    const auto top = normal.getPixelAt (6, 4), bottom = normal.getPixelAt (6, normal.getHeight() - 4);
    for (auto c : { top, bottom })
        EXPECT_TRUE (c.getRed() > c.getGreen() && c.getGreen() > c.getBlue() && c.getRed() > 120) << c.toDisplayString (true);
    EXPECT_GT (top.getPerceivedBrightness(), bottom.getPerceivedBrightness()) << "lighter at the top";

    int white = 0;
    for (int y = 8; y < normal.getHeight() - 8; ++y)
        for (int x = 15; x < normal.getWidth() - 15; ++x)
            white += normal.getPixelAt (x, y).getPerceivedBrightness() > 0.9f ? 1 : 0;
    EXPECT_GT (white, 10) << "the label is white";

    EXPECT_LT (pressed.getPixelAt (6, pressed.getHeight() - 4).getPerceivedBrightness(), bottom.getPerceivedBrightness())
        << "pressed, the lower half darkens";
}
