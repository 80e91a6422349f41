#include "editor/ui/LedMeter.h"
#include "GuiTestSupport.h"
#include "support/ImagePeer.h"
#include "theme/LookAndFeel.h"
#include "theme/Palette.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pelmora;
using pelmora::OnImagePeer;

namespace
{
// Which of the 14 segments of a 14 x 176 meter are lit, read from the pixels
// at the segment centres: a lit segment shows its colour at full strength.
std::vector<bool> litSegments (ui::LedMeter& meter)
{
    auto image = test::render (meter);
    const float pitch = 170.0f / 14.0f;
    std::vector<bool> lit;
    for (int i = 0; i < 14; ++i)
    {
        const int y = (int) (3.0f + 170.0f - pitch * ((float) i + 0.5f));
        const auto expected = i < 10 ? theme::green : (i < 13 ? theme::amber : theme::red);
        lit.push_back (test::near (image.getPixelAt (7, y), expected, 2));
    }
    return lit;
}

int countLit (ui::LedMeter& meter)
{
    int n = 0;
    for (bool on : litSegments (meter))
        n += on ? 1 : 0;
    return n;
}

float fromDecibels (float db) { return std::pow (10.0f, db / 20.0f); }
} // namespace

TEST (LedMeter, SegmentsLitByPeak)
{
    struct Case
    {
        const char* name;
        float peak;
        int lit;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        { "silence", 0.0f, 0 },
        { "full scale", 1.0f, 13 },
        { "-46.1 dB", fromDecibels (-46.1f), 1 },
        { "-46.3 dB", fromDecibels (-46.3f), 0 },
        { "NaN", std::numeric_limits<float>::quiet_NaN(), 0 },
        { "negative", -0.8f, 0 },
        { "infinity", inf, 14 },
        { "+1.3 dB", fromDecibels (1.3f), 14 },
        { "-6 dB", 0.5f, 12 },
    };
    for (auto& c : cases)
    {
        ui::LedMeter meter;
        meter.setSize (14, 176);
        meter.setLevel (c.peak);
        EXPECT_EQ (countLit (meter), c.lit) << c.name;
        // lit segments are always the bottom ones
        auto lit = litSegments (meter);
        for (int i = 1; i < 14; ++i)
            EXPECT_FALSE (lit[(size_t) i] && ! lit[(size_t) i - 1]) << c.name;
    }
}

TEST (LedMeter, UnlitSegmentsShowTheirColourFaintly)
{
    ui::LedMeter meter;
    meter.setSize (14, 176);
    auto image = test::render (meter);
    test::savePng (image, "meter-silent");
    // the red segment at the top, unlit: red at 12 % over the dark well
    auto top = image.getPixelAt (7, 9);
    EXPECT_GT (top.getRed(), top.getGreen() + 8);
    EXPECT_LT (top.getRed(), 0x40);
}

TEST (LedMeter, FallsAsSoonAsLowerPeaksArrive)
{
    ui::LedMeter meter;
    meter.setSize (14, 176);
    meter.setLevel (1.0f);
    test::savePng (test::render (meter), "meter-full-scale");
    meter.setLevel (fromDecibels (-30.0f));
    EXPECT_EQ (countLit (meter), 5);
    meter.setLevel (0.0f);
    EXPECT_EQ (countLit (meter), 0);
}

TEST (LedMeter, SteadyLevelCausesNoRepaints)
{
    theme::LookAndFeel lnf;
    test::Window window (lnf, 60, 200);
    ui::LedMeter meter;
    window.add (meter, { 20, 10, 14, 176 });
    window.settle();

    meter.setLevel (0.5f);
    window.settle();
    const int afterChange = window.paintCount;
    meter.setLevel (0.5f);
    meter.setLevel (0.5f * fromDecibels (0.1f)); // about 0.002 of the travel
    window.settle();
    EXPECT_EQ (window.paintCount, afterChange);

    meter.setLevel (0.25f);
    window.settle();
    EXPECT_GT (window.paintCount, afterChange);
}

TEST (LedMeter, NewLevelRepaintsOnlyTheSegmentsThatWentOnOrOff)
{
    OnImagePeer<juce::Component> window;
    window.setSize (60, 200);
    ui::LedMeter meter;
    meter.setBounds (20, 10, 14, 176);
    window.addAndMakeVisible (meter);
    window.imagePeer().paintPending();

    meter.setLevel (1.0f); // full scale: thirteen lit
    window.imagePeer().paintPending();
    EXPECT_EQ (countLit (meter), 13);

    meter.setLevel (fromDecibels (-1.0f)); // still thirteen
    EXPECT_TRUE (window.imagePeer().pendingRegion().isEmpty());

    meter.setLevel (fromDecibels (-16.0f)); // nine: the tenth to the thirteenth go off
    const auto repainted = window.imagePeer().pendingRegion().getBounds();
    const float pitch = 170.0f / 14.0f;
    const float topOfTheNinth = 10.0f + 3.0f + 170.0f - pitch * 9.0f;
    EXPECT_NEAR ((float) repainted.getBottom(), topOfTheNinth, 2.0f);
    EXPECT_NEAR ((float) repainted.getHeight(), 4.0f * pitch, 3.0f);
    EXPECT_GE (repainted.getX(), 20);
    EXPECT_LE (repainted.getRight(), 34);
    window.removeFromDesktop();
    EXPECT_EQ (countLit (meter), 9);
}
