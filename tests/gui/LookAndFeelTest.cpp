#include "GuiTestSupport.h"
#include "theme/Drawing.h"
#include "theme/Fonts.h"
#include "theme/LookAndFeel.h"
#include "theme/Palette.h"

#include <gtest/gtest.h>

using namespace pelmora;
using test::near;

namespace
{
constexpr float startAngle = juce::MathConstants<float>::pi * -0.75f;
constexpr float endAngle = juce::MathConstants<float>::pi * 0.75f;

juce::Image knobImage (int side, float proportion, juce::Colour tint, bool dim, bool bipolar, bool hover = false)
{
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);
    g.fillAll (theme::background);
    theme::drawKnob (g, { 0.0f, 0.0f, (float) side, (float) side }, proportion, startAngle, endAngle,
                     tint, hover, dim, bipolar);
    return image;
}

// The colour of a pixel on a ray from the image centre at the given angle.
juce::Colour alongRay (const juce::Image& image, float angle, float distance)
{
    const float cx = image.getWidth() / 2.0f, cy = image.getHeight() / 2.0f;
    return image.getPixelAt ((int) (cx + distance * std::sin (angle)), (int) (cy - distance * std::cos (angle)));
}

bool isOrangeish (juce::Colour c) { return c.getRed() > c.getGreen() + 40 && c.getRed() > c.getBlue() + 40; }

int countPixels (const juce::Image& image, std::function<bool (juce::Colour)> predicate)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += predicate (image.getPixelAt (x, y)) ? 1 : 0;
    return count;
}

// The share of white a pixel carries over its background: 0 for the background, 1 for pure white.
float whiteShare (juce::Colour pixel, juce::Colour backgroundColour)
{
    return (pixel.getFloatGreen() - backgroundColour.getFloatGreen()) / (1.0f - backgroundColour.getFloatGreen());
}
} // namespace

TEST (LookAndFeel, SetsThePaletteColourIdentifiersAndLeavesTheOthers)
{
    theme::LookAndFeel lnf;
    juce::LookAndFeel_V4 framework;

    const std::pair<int, juce::uint32> table[] = {
        { 0x1005700, 0xff121519 },
        { 0x1000281, 0xffe9edf0 },
        { 0x1001400, 0xffe9edf0 },
        { 0x1001700, 0x00000000 },
        { 0x1001500, 0x00000000 },
        { 0x1001600, 0x6679b8e6 },
        { 0x1000201, 0xffe9edf0 },
        { 0x1000200, 0xff232830 },
        { 0x1000202, 0x66e0673f },
        { 0x1000206, 0xffe0673f },
        { 0x1000204, 0xffe0673f },
        { 0x1000b00, 0xff232830 },
        { 0x1000a00, 0xffe9edf0 },
        { 0x1000c00, 0xff2c323a },
        { 0x1000e00, 0xffa9b1b9 },
        { 0x1000700, 0xff1a1e23 },
        { 0x1000600, 0xffe9edf0 },
        { 0x1000601, 0xff6e7782 },
        { 0x1000900, theme::raised.brighter (0.15f).getARGB() },
        { 0x1000800, 0xffffffff },
        { 0x1000102, 0xffe9edf0 },
        { 0x1000103, 0xffffffff },
        { 0x1001b00, 0xff232830 },
        { 0x1001c00, 0xffe9edf0 },
        { 0x1001c10, 0xff2c323a },
        { 0x1002800, 0x00000000 },
        { 0x1000400, 0xff232830 },
        { 0x1001800, 0xff1a1e23 },
        { 0x1001810, 0xffe9edf0 },
        { 0x1001820, 0xff2c323a },
    };
    for (auto& [id, argb] : table)
        EXPECT_EQ (lnf.findColour (id).getARGB(), argb) << std::hex << id;

    for (int untouched : { (int) juce::Slider::thumbColourId, (int) juce::TextButton::buttonColourId,
                           (int) juce::Slider::rotarySliderFillColourId, (int) juce::ToggleButton::tickColourId })
        EXPECT_EQ (lnf.findColour (untouched), framework.findColour (untouched)) << std::hex << untouched;
}

TEST (LookAndFeel, PlainDefaultFontsDrawInInter)
{
    theme::LookAndFeel lnf;
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr(), theme::fonts().interRegular);
    EXPECT_EQ (lnf.getTypefaceForFont (juce::Font (14.0f)), theme::fonts().interRegular);
    EXPECT_EQ (lnf.getPopupMenuFont().getTypefacePtr(), theme::fonts().interRegular);

    // A label left with its default font, as the framework builds them, inside a window of the plug-in.
    test::Window window (lnf, 200, 40);
    juce::Label label ({}, "Swing 15 %");
    label.setFont (juce::Font (18.0f));
    window.add (label, { 0, 0, 200, 40 });
    auto drawn = test::render (window);

    juce::Image expected (juce::Image::ARGB, 200, 40, true);
    {
        juce::Graphics g (expected);
        g.fillAll (theme::background);
        g.setColour (theme::text);
        g.setFont (theme::makeFont (theme::fonts().interRegular, 18.0f));
        g.drawFittedText ("Swing 15 %", label.getBorderSize().subtractedFrom (juce::Rectangle<int> (0, 0, 200, 40)),
                          label.getJustificationType(), 1, label.getMinimumHorizontalScale());
    }
    test::savePng (drawn, "label-default-font");
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            differing += near (drawn.getPixelAt (x, y), expected.getPixelAt (x, y), 2) ? 0 : 1;
    EXPECT_EQ (differing, 0);
}

TEST (DrawKnob, LargeStyleStartsAboveRadiusSixty)
{
    const auto tint = theme::green;
    // side 124 gives R = 60 (ordinary); side 126 gives R = 61 (large)
    auto ordinary = knobImage (124, 0.5f, tint, false, false);
    auto large = knobImage (126, 0.5f, tint, false, false);
    test::savePng (ordinary, "knob-r60");
    test::savePng (large, "knob-r61-large");

    // The track, read along a ray near the end of the travel, beyond the value arc:
    // 3.4 px thick on the ordinary knob, 6 px on the large one.
    auto trackWidth = [] (const juce::Image& image) {
        int n = 0;
        for (float d = 30.0f; d < image.getWidth() / 2.0f; d += 0.25f)
            n += near (alongRay (image, endAngle - 0.3f, d), theme::outline, 6) ? 1 : 0;
        return n / 4.0f;
    };
    EXPECT_NEAR (trackWidth (ordinary), 3.4f, 1.1f);
    EXPECT_NEAR (trackWidth (large), 6.0f, 1.1f);

    // The pointer points straight up at the centre value: an 8 px dot in the tint
    // on the large knob, a line in the text colour on the ordinary one.
    const float Kordinary = 60.0f - 1.7f - 1.0f - 1.7f - 6.0f; // A - T/2 - max(0.1 R, 3)
    const float Klarge = 61.0f - 3.0f - 1.0f - 3.0f - 6.1f;
    EXPECT_TRUE (near (alongRay (ordinary, 0.0f, 0.6f * Kordinary), theme::text, 30));
    EXPECT_TRUE (near (alongRay (large, 0.0f, Klarge - 12.0f), tint, 30));
    EXPECT_FALSE (near (alongRay (large, 0.0f, 0.6f * Klarge), theme::text, 60));
}

TEST (DrawKnob, NoValueArcAtTheOrigin)
{
    struct Case
    {
        float proportion;
        bool bipolar;
        bool arc;
    };
    const Case cases[] = {
        { 0.0f, false, false },
        { 0.5f, true, false },
        { 0.5005f, true, false },
        { 1.0f, false, true },
        { 0.0f, true, true },
        { 0.6f, true, true },
    };
    for (auto& c : cases)
    {
        auto image = knobImage (80, c.proportion, theme::accent, false, c.bipolar);
        EXPECT_EQ (countPixels (image, isOrangeish) > 20, c.arc) << c.proportion << " bipolar " << c.bipolar;
    }
}

TEST (DrawKnob, DimmedKnobDrawsItsArcInMutedGrey)
{
    auto lit = knobImage (80, 1.0f, theme::accent, false, false);
    auto dimmed = knobImage (80, 1.0f, theme::accent, true, false);
    test::savePng (lit, "knob-lit");
    test::savePng (dimmed, "knob-dimmed");

    EXPECT_EQ (countPixels (dimmed, isOrangeish), 0);
    // The arc at 12 o'clock: textMuted at 35 % over the track (and its faint glow)
    const float arcRadius = (80.0f - 4.0f) / 2.0f - 1.5f - 1.0f;
    auto arcPixel = alongRay (dimmed, 0.0f, arcRadius);
    auto over = theme::outline.overlaidWith (theme::textMuted.withAlpha (0.22f * 0.35f));
    auto expected = over.overlaidWith (theme::textMuted.withAlpha (0.35f));
    EXPECT_TRUE (near (arcPixel, expected, 10)) << arcPixel.toDisplayString (true) << " vs " << expected.toDisplayString (true);
    EXPECT_TRUE (isOrangeish (alongRay (lit, 0.0f, arcRadius)));
}

TEST (DrawKnob, TinyKnobShowsOnlyTrackAndArc)
{
    // R = 8: track 2.5, A = 5.75, K = 5.75 - 1.25 - 3 = 1.5 < 5, so no body
    auto image = knobImage (20, 1.0f, theme::accent, false, false);
    EXPECT_TRUE (near (image.getPixelAt (10, 10), theme::background, 1));
    EXPECT_GT (countPixels (image, isOrangeish), 10);
}

TEST (LookAndFeel, TogglePillColoursOnAndOff)
{
    theme::LookAndFeel lnf;
    test::Window window (lnf, 140, 40);
    juce::ToggleButton toggle ("Kick");
    toggle.getProperties().set ("tint", (int) theme::green.getARGB());
    window.add (toggle, { 10, 6, 120, 28 });

    auto renderToggle = [&] (bool on) {
        toggle.setToggleState (on, juce::dontSendNotification);
        auto image = test::render (toggle);
        test::savePng (image, on ? "toggle-on" : "toggle-off");
        return image;
    };
    auto off = renderToggle (false);
    auto on = renderToggle (true);

    // the empty right end of the pill, and the LED at (13.5, 14)
    EXPECT_TRUE (near (off.getPixelAt (108, 14), theme::raised));
    EXPECT_TRUE (near (on.getPixelAt (108, 14), theme::raised.overlaidWith (theme::green.withAlpha (0.16f))));
    EXPECT_TRUE (near (off.getPixelAt (13, 14), theme::raised.overlaidWith (theme::textMuted.withAlpha (0.45f))));
    EXPECT_TRUE (near (on.getPixelAt (13, 14), theme::green));
    // the outline at the top edge of the pill
    EXPECT_TRUE (near (off.getPixelAt (60, 0), theme::outline, 40));
    EXPECT_TRUE (on.getPixelAt (60, 0).getGreen() > off.getPixelAt (60, 0).getGreen() + 40);
}

TEST (LookAndFeel, ButtonTextColoursByState)
{
    theme::LookAndFeel lnf;
    test::Window window (lnf, 200, 60);
    juce::TextButton button ("MMMM");
    window.add (button, { 10, 10, 120, 30 });

    struct Case
    {
        bool primary;
        bool enabled;
        bool on;
        float share;
        const char* image;
    };
    const Case cases[] = {
        { true, false, false, 0.75f, "button-primary-disabled" },
        { true, true, false, 1.0f, "button-primary" },
        { false, true, true, 1.0f, "button-toggled" },
    };
    for (auto& c : cases)
    {
        button.getProperties().set ("primary", c.primary);
        button.setEnabled (c.enabled);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setButtonText ("");
        auto empty = test::render (button);
        button.setButtonText ("MMMM");
        auto withText = test::render (button);
        test::savePng (withText, c.image);

        float strongest = 0.0f;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x)
                strongest = juce::jmax (strongest, whiteShare (withText.getPixelAt (x, y), empty.getPixelAt (x, y)));
        EXPECT_NEAR (strongest, c.share, 0.06f) << c.image;
    }

    // a disabled ordinary button writes in textMuted: never brighter than it
    button.getProperties().set ("primary", false);
    button.setEnabled (false);
    auto disabled = test::render (button);
    test::savePng (disabled, "button-disabled");
    EXPECT_EQ (countPixels (disabled, [] (juce::Colour c) { return c.getGreen() > theme::textMuted.getGreen() + 2; }), 0);
    EXPECT_GT (countPixels (disabled, [] (juce::Colour c) { return near (c, theme::textMuted, 12); }), 5);
}

TEST (DrawPanel, CornersAreAtLeastTenPixels)
{
    auto panelImage = [] (float radius) {
        juce::Image image (juce::Image::ARGB, 60, 40, true);
        juce::Graphics g (image);
        g.fillAll (theme::background);
        theme::drawPanel (g, { 0.0f, 0.0f, 60.0f, 40.0f }, radius);
        return image;
    };
    auto asked8 = panelImage (8.0f);
    auto asked10 = panelImage (10.0f);
    auto asked14 = panelImage (14.0f);
    test::savePng (asked8, "panel");

    int differing8 = 0, differing14 = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
        {
            differing8 += asked8.getPixelAt (x, y) != asked10.getPixelAt (x, y) ? 1 : 0;
            differing14 += asked14.getPixelAt (x, y) != asked10.getPixelAt (x, y) ? 1 : 0;
        }
    EXPECT_EQ (differing8, 0);
    EXPECT_GT (differing14, 0);
    // with 8-pixel corners the pixel (2, 2) would be inside the panel; with 10 it is outside
    EXPECT_TRUE (near (asked8.getPixelAt (2, 2), theme::background, 12));
    EXPECT_TRUE (near (asked8.getPixelAt (30, 20), theme::panel, 0));
    EXPECT_TRUE (near (asked8.getPixelAt (30, 0), theme::outline, 30));
}

TEST (LookAndFeel, TooltipBoundsBesideTheMouse)
{
    theme::LookAndFeel lnf;
    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    const auto tipFont = theme::font (12.5f, false);

    const juce::String shortTip ("Click to type a value");
    const int shortWidth = (int) tipFont.getStringWidthFloat (shortTip) + 24;

    auto left = lnf.getTooltipBounds (shortTip, { 300, 100 }, parent);
    EXPECT_EQ (left, juce::Rectangle<int> (318, 118, shortWidth, 29));

    auto right = lnf.getTooltipBounds (shortTip, { 700, 100 }, parent);
    EXPECT_EQ (right, juce::Rectangle<int> (700 - shortWidth - 12, 118, shortWidth, 29));

    // long text: never wider than 320, 17 px more per extra line of 296 px
    juce::String longTip;
    while (tipFont.getStringWidthFloat (longTip) < 700.0f)
        longTip << "Drag onto a track to drop the loop. ";
    const int lines = (int) std::ceil (tipFont.getStringWidthFloat (longTip) / 296.0f);
    ASSERT_GE (lines, 3);
    auto wide = lnf.getTooltipBounds (longTip, { 100, 100 }, parent);
    EXPECT_EQ (wide.getWidth(), 320);
    EXPECT_EQ (wide.getHeight(), 17 * lines + 12);

    // kept inside the parent near its bottom-right corner, and never larger than it
    auto cornered = lnf.getTooltipBounds (shortTip, { 490, 790 }, { 0, 0, 500, 800 });
    EXPECT_EQ (cornered, juce::Rectangle<int> (490 - shortWidth - 12, 800 - 29, shortWidth, 29));
    auto tiny = lnf.getTooltipBounds (longTip, { 5, 5 }, { 0, 0, 100, 30 });
    EXPECT_EQ (tiny, juce::Rectangle<int> (0, 0, 100, 30));

    juce::Image image (juce::Image::ARGB, wide.getWidth(), wide.getHeight(), true);
    juce::Graphics g (image);
    lnf.drawTooltip (g, longTip, wide.getWidth(), wide.getHeight());
    test::savePng (image, "tooltip-long");
    EXPECT_TRUE (near (image.getPixelAt (wide.getWidth() - 4, wide.getHeight() / 2), theme::raised, 2));
}

TEST (LookAndFeel, ThirtyPixelSliderLayout)
{
    theme::LookAndFeel lnf;
    test::Window window (lnf, 200, 60);
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    window.add (slider, { 0, 0, 120, 30 });
    slider.sendLookAndFeelChange();

    auto layout = lnf.getSliderLayout (slider);
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (15, 10, 90, 20));
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 120, 8));

    juce::Label* shown = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            shown = label;
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->getBounds(), juce::Rectangle<int> (15, 10, 90, 20));

    // the value box is a Space Grotesk "lcd" label with its own tooltip
    std::unique_ptr<juce::Label> box (lnf.createSliderTextBox (slider));
    EXPECT_TRUE ((bool) box->getProperties()["lcd"]);
    EXPECT_EQ (box->getTooltip(), "Click to type a value");
    EXPECT_EQ (box->getFont().getTypefacePtr(), theme::fonts().spaceGroteskMedium);
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (box->findColour (juce::TextEditor::outlineColourId), theme::accent);
}
