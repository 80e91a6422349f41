// The widgets of RANDOM's history and keeps: the arrow buttons, greyed while there
// is nothing to go to, and a part's switch, which opens its menu on a right-click
// and carries a quiet mark while the part is kept. Driven by real mouse events;
// pictures at 100 % and 200 % go into <build>/gui-images.
#include "GuiTestSupport.h"
#include "editor/ui/ArrowButton.h"
#include "editor/ui/PartSwitch.h"
#include "theme/LookAndFeel.h"
#include "theme/Palette.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace
{
constexpr float scales[] = { 1.0f, 2.0f };

juce::Image snapshot (juce::Component& c, float scale)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}

juce::String percent (float scale) { return juce::String (juce::roundToInt (scale * 100.0f)); }

// Pixels at least this much brighter than the button's surface: the arrow.
int brightPixels (const juce::Image& image, float above)
{
    const float surface = theme::raised.getPerceivedBrightness();
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getPerceivedBrightness() > surface + above ? 1 : 0;
    return n;
}

// How many pixels of `a` differ from `b` flipped left to right by more than `tolerance` on a channel.
int differencesFromMirror (const juce::Image& a, const juce::Image& b, int tolerance)
{
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += test::near (a.getPixelAt (x, y), b.getPixelAt (a.getWidth() - 1 - x, y), tolerance) ? 0 : 1;
    return n;
}

struct ArrowFixture : public ::testing::Test
{
    theme::LookAndFeel lnf;
    test::Window window { lnf, 84, 56 };
    ui::ArrowButton back { "Back", ui::ArrowButton::Direction::back };
    ui::ArrowButton forward { "Forward", ui::ArrowButton::Direction::forward };

    void SetUp() override
    {
        window.add (back, { 10, 12, 30, 32 });
        window.add (forward, { 44, 12, 30, 32 });
    }
};
} // namespace

TEST_F (ArrowFixture, AnArrowInTheTextButtonsDimTextGreyedWhileDisabled)
{
    for (const float scale : scales)
    {
        back.setEnabled (true);
        forward.setEnabled (true);
        const auto lit = snapshot (back, scale);
        test::savePng (snapshot (window, scale), "history-arrows-lit-" + percent (scale));

        back.setEnabled (false);
        forward.setEnabled (false);
        const auto greyed = snapshot (back, scale);
        test::savePng (snapshot (window, scale), "history-arrows-greyed-" + percent (scale));

        // Lit: a stroke about 1.6 px wide and some 30 px long, in the dim text's grey.
        const float area = scale * scale;
        EXPECT_GT (brightPixels (lit, 0.3f), (int) (25 * area)) << scale;
        int dimText = 0;
        for (int y = 0; y < lit.getHeight(); ++y)
            for (int x = 0; x < lit.getWidth(); ++x)
                dimText += test::near (lit.getPixelAt (x, y), theme::textDim, 12) ? 1 : 0;
        EXPECT_GT (dimText, (int) (10 * area)) << scale;

        // Greyed: the same arrow, faint.
        EXPECT_EQ (brightPixels (greyed, 0.3f), 0) << scale;
        EXPECT_GT (brightPixels (greyed, 0.04f), (int) (25 * area)) << scale;

        // Forward is Back turned round.
        EXPECT_LT (differencesFromMirror (snapshot (back, scale), snapshot (forward, scale), 40), (int) (6 * area)) << scale;
    }
}

TEST_F (ArrowFixture, OnlyAnArrowThatIsNotGreyedAnswersAClick)
{
    int backClicks = 0, forwardClicks = 0;
    back.onClick = [&] { ++backClicks; };
    forward.onClick = [&] { ++forwardClicks; };
    forward.setEnabled (false);

    test::Mouse::click (back, { 15.0f, 16.0f });
    test::Mouse::click (forward, { 15.0f, 16.0f });
    EXPECT_EQ (backClicks, 1);
    EXPECT_EQ (forwardClicks, 0);
    EXPECT_EQ (back.getTitle(), "Back");
    EXPECT_EQ (forward.getTitle(), "Forward");
}

namespace
{
struct PartSwitchFixture : public ::testing::Test
{
    theme::LookAndFeel lnf;
    test::Window window { lnf, 140, 44 };
    ui::PartSwitch toggle;

    void SetUp() override
    {
        toggle.setButtonText ("Stabs");
        window.add (toggle, { 10, 10, 120, 24 });
    }
};
} // namespace

TEST_F (PartSwitchFixture, ARightClickOpensItsMenuAndDoesNotSwitchIt)
{
    int menus = 0, clicks = 0;
    toggle.onPopupMenu = [&] { ++menus; };
    toggle.onClick = [&] { ++clicks; };

    const juce::Point<float> centre (60.0f, 12.0f);
    test::Mouse::rightClick (toggle, centre);
    EXPECT_EQ (menus, 1);
    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (toggle.getToggleState());

    test::Mouse::click (toggle, centre);
    EXPECT_EQ (menus, 1);
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (toggle.getToggleState());
}

// The mark sits at the right end of the pill and changes nothing else; it is no
// brighter than the captions, so a kept part's switch still reads as on or off.
TEST_F (PartSwitchFixture, AKeptPartCarriesAQuietMarkAtTheRightOfItsSwitch)
{
    for (const bool on : { true, false })
        for (const float scale : scales)
        {
            toggle.setToggleState (on, juce::dontSendNotification);
            toggle.getProperties().set ("kept", false);
            const auto free = snapshot (toggle, scale);
            toggle.getProperties().set ("kept", true);
            const auto kept = snapshot (toggle, scale);
            test::savePng (kept, juce::String ("part-switch-kept-") + (on ? "on-" : "off-") + percent (scale));

            const int markLeft = (int) (96 * scale), markRight = (int) (108 * scale);
            int inMark = 0, elsewhere = 0;
            float brightest = 0.0f;
            for (int y = 0; y < kept.getHeight(); ++y)
                for (int x = 0; x < kept.getWidth(); ++x)
                {
                    const auto c = kept.getPixelAt (x, y);
                    if (c == free.getPixelAt (x, y))
                        continue;
                    (x >= markLeft && x < markRight ? inMark : elsewhere) += 1;
                    brightest = juce::jmax (brightest, c.getPerceivedBrightness());
                }
            EXPECT_GT (inMark, (int) (30 * scale * scale)) << on << " " << scale;
            EXPECT_EQ (elsewhere, 0) << on << " " << scale;
            EXPECT_LE (brightest, theme::textMuted.brighter (0.25f).getPerceivedBrightness() + 0.02f) << on << " " << scale;
        }
}
