// What a tick of the stage repaints. The view sits in a window backed by an
// image (partial repaints land in it as they do in a real window); a second,
// identical view is drawn whole after every tick. Whatever changed must be in
// the region the tick repainted, so the two pictures stay the same, while the
// parts that did not change are left alone. Every test runs with the window at
// the screen's scale of 1, at 2 (twice the density) and at 1.5, which puts the
// view's edges between two of the screen's pixels.
#include "StageTestSupport.h"
#include "support/FakeGroove.h"
#include "support/ImagePeer.h"

#include <cmath>
#include <iostream>

namespace pelmora
{
namespace
{
using namespace test;

// A view drawn whole on every paint, for comparison, at the given scale.
class WholeStageView : public StageView
{
public:
    using StageView::StageView;

    juce::Image pictureNow (float windowScale)
    {
        resized(); // everything stale
        juce::Image image (juce::Image::ARGB, (int) std::ceil ((float) getWidth() * windowScale),
                           (int) std::ceil ((float) getHeight() * windowScale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (windowScale));
        paintEntireComponent (g, true);
        return image;
    }
};

// Pixels differing by more than two levels in a channel. A shape drawn within a
// smaller clip can come out a level different at the clip's edge (the renderer
// builds its edge table within the clip's bounds); anything left behind by a
// repaint that missed it differs by far more.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()) });
            differing += d > 2 ? 1 : 0;
        }
    return differing;
}

double shareOf (const juce::RectangleList<int>& region, juce::Rectangle<int> view)
{
    juce::int64 area = 0;
    for (const auto& r : region)
        area += (juce::int64) r.getWidth() * r.getHeight();
    return (double) area / ((double) view.getWidth() * view.getHeight());
}

class StageRepaint : public ::testing::TestWithParam<float>
{
protected:
    StageRepaint()
    {
        shown.setSize (stageWidth, stageHeight);
        whole.setSize (stageWidth, stageHeight);
        if (scale != 1.0f)
            window = std::make_unique<ScaledImageWindow> (shown, scale);
        peer().paintPending();
    }

    ~StageRepaint() override
    {
        window.reset();
        if (shown.getPeer() != nullptr)
            shown.removeFromDesktop();
    }

    // The window the view is shown in: the view's own, or one holding it at the scale.
    ImagePeer& peer() { return window != nullptr ? window->imagePeer() : shown.imagePeer(); }

    // Ticks both views; returns the share of the view the tick repainted.
    double tickBoth()
    {
        now += frameMs;
        shown.tick (now);
        whole.tick (now);
        const auto repainted = peer().paintPending();
        return shareOf (repainted, peer().picture().getBounds());
    }

    void expectSamePictures (const char* when)
    {
        EXPECT_EQ (differingPixels (peer().picture(), whole.pictureNow (scale)), 0)
            << when << " at " << now << " ms, scale " << scale;
    }

    // Plays the groove for the given number of frames.
    void play (int frames, bool fromHost = false, int checkEvery = 7)
    {
        groove.setFromHost (fromHost);
        for (int i = 0; i < frames; ++i)
        {
            groove.play (now + frameMs);
            tickBoth();
            if (i % checkEvery == 0)
                expectSamePictures ("playing");
        }
    }

    const float scale = GetParam();
    Processor processor;
    OnImagePeer<StageView> shown { sourceOf (processor) };
    WholeStageView whole { sourceOf (processor) };
    test::FakeGroove groove { processor.playState, 124.0 };
    std::unique_ptr<ScaledImageWindow> window;
    double now = 0.0;
};

TEST_P (StageRepaint, EveryChangeLandsInTheRepaintedRegion)
{
    for (int i = 0; i < 20; ++i)
        tickBoth();
    expectSamePictures ("idle");

    play (150);
    setPlainValue (processor, ids::lights, 1.0f);
    play (20);
    setPlainValue (processor, ids::lights, 0.0f);
    setPlainValue (processor, ids::hatsOn, 0.0f);
    play (20);
    setPlainValue (processor, ids::bars, 0.0f);
    play (20, true);

    groove.stop();
    for (int i = 0; i < 400; ++i)
    {
        tickBoth();
        if (i % 9 == 0)
            expectSamePictures ("after the stop");
    }
    expectSamePictures ("stopped");
}

TEST_P (StageRepaint, StoppedRoomRepaintsOnlyWhatDrifts)
{
    // Long enough after opening for the energy to have no visible effect left.
    for (int i = 0; i < 30; ++i)
        tickBoth();

    double largest = 0.0, total = 0.0;
    constexpr int frames = 60;
    for (int i = 0; i < frames; ++i)
    {
        const double share = tickBoth();
        largest = std::max (largest, share);
        total += share;
    }
    std::cout << "stopped: repainted " << 100.0 * total / frames << " % of the view on average, at most "
              << 100.0 * largest << " %" << std::endl;
    expectSamePictures ("stopped");

    EXPECT_LT (largest, 1.0) << "never the whole view";

    // the status pill at the top left shows the same text all the time
    const auto pill = (juce::Rectangle<float> (14, 14, 100, 18) * scale).getSmallestIntegerContainer();
    now += frameMs;
    shown.tick (now);
    EXPECT_FALSE (peer().pendingRegion().intersects (pill));
}

TEST_P (StageRepaint, AreasTheWindowAsksForArePaintedToo)
{
    // The window may ask for parts the view did not change (uncovered by another
    // window, say), alone or together with what a tick changed.
    for (int i = 0; i < 30; ++i)
        tickBoth();
    const juce::Rectangle<int> corner (0, 0, 120, 60), strip (300, 200, 400, 30);

    shown.repaint (corner);
    peer().paintPending();
    expectSamePictures ("the corner alone");

    for (int i = 0; i < 40; ++i)
    {
        now += frameMs;
        shown.tick (now);
        whole.tick (now);
        shown.repaint (i % 2 == 0 ? corner : strip);
        peer().paintPending();
    }
    expectSamePictures ("with ticks");
}

TEST_P (StageRepaint, ATickThatMovesNothingRepaintsNothing)
{
    play (40);
    shown.tick (now); // the same time again
    EXPECT_TRUE (peer().pendingRegion().isEmpty());
}
std::string scaleName (const ::testing::TestParamInfo<float>& info)
{
    return "at_" + std::to_string (juce::roundToInt (info.param * 100.0f));
}

INSTANTIATE_TEST_SUITE_P (Scales, StageRepaint, ::testing::Values (1.0f, 2.0f, 1.5f), scaleName);
} // namespace
} // namespace pelmora
