// Renders the stage at the editor's size in the states a user sees and checks the
// pixels that prove its layers. The pictures are written to <build>/stage-images.
#include "StageTestSupport.h"

#include <cmath>

namespace pelmora
{
namespace
{
using namespace test;

juce::File imageFolder()
{
    return juce::File (PELMORA_STAGE_IMAGE_DIR);
}

void savePng (const juce::Image& image, const juce::String& name)
{
    const auto folder = imageFolder();
    folder.createDirectory();
    auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

juce::Image render (StageView& view, const juce::String& name)
{
    auto image = view.createComponentSnapshot (view.getLocalBounds());
    savePng (image, name);
    return image;
}

// Plays the loop for the given time at 124 BPM with a groove of notes: kick on
// every beat, clap on 2 and 4, hats on the off-beats, stabs every bar and a half.
// The frame clock runs at 30 Hz; the last frame lands just after a beat.
double playGroove (Processor& processor, std::initializer_list<StageView*> views, double seconds, bool fromHost, double bpm = 124.0)
{
    const int frames = (int) std::lround (seconds * 30.0);
    double lastBeat = -1.0;
    double now = 0.0;
    for (int frame = 0; frame < frames; ++frame)
    {
        now = frame * frameMs;
        const double beat = bpm * (now / 1000.0) / 60.0;
        publishPlaying (processor, fromHost, bpm, beat);

        for (double b = std::floor (lastBeat * 2.0) / 2.0 + 0.5; b <= beat; b += 0.5)
        {
            const bool onBeat = std::fmod (b, 1.0) == 0.0;
            if (onBeat)
                addNotes (processor, 0);
            else
                addNotes (processor, 2);
            if (onBeat && std::fmod (b, 2.0) == 1.0)
                addNotes (processor, 1);
            if (std::fmod (b, 6.0) == 0.0)
                addNotes (processor, 3);
        }
        lastBeat = beat;

        for (auto* view : views)
            view->tick (now);
    }
    return now;
}

// Fires a note on the given parts and ticks once more: the moment of a hit.
double hitParts (Processor& processor, std::initializer_list<StageView*> views, double now,
                 std::initializer_list<int> parts = { 0, 2, 3 })
{
    for (const int part : parts)
        addNotes (processor, part);
    now += frameMs;
    for (auto* view : views)
        view->tick (now);
    return now;
}

struct Region
{
    int x, y, w, h;
};

double meanBrightness (const juce::Image& image, Region r)
{
    double sum = 0.0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            sum += (c.getRed() + c.getGreen() + c.getBlue()) / 3.0;
        }
    return sum / (r.w * r.h);
}

bool contains (Region r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// Counts the pixels of region r, outside the region left out, that satisfy the predicate.
template <typename Predicate>
int countPixels (const juce::Image& image, Region r, Predicate&& predicate, Region leftOut = {})
{
    int count = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (! contains (leftOut, x, y) && predicate (image.getPixelAt (x, y)))
                ++count;
    return count;
}

// The lasers are the only strongly green light in the room's pink scene (scene 0).
bool laserGreen (juce::Colour c)
{
    return c.getGreen() > c.getRed() + 30 && c.getGreen() > c.getBlue() + 10;
}

// The amber text of the bar/beat read-out.
bool amberText (juce::Colour c)
{
    return c.getRed() > 150 && c.getGreen() > 100 && c.getBlue() < 110 && c.getRed() > c.getBlue() + 80;
}

// Light text of the status read-out.
bool lightText (juce::Colour c)
{
    return c.getRed() > 150 && c.getGreen() > 150 && c.getBlue() > 150;
}

// The room above the crowd, below the read-outs.
const Region upperRoom { 40, 40, stageWidth - 80, 150 };
// The mixer's level bars, the one place where the palette's green shows in the room.
const Region mixer { 500, 140, 76, 22 };
const Region ledWall { (int) (0.22f * stageWidth) + 2, (int) (0.12f * stageHeight) + 2,
                       (int) (0.56f * stageWidth) - 4, (int) (0.34f * stageHeight) - 4 };
const Region statusPill { 12, 12, 200, 22 };
const Region barBeatPill { stageWidth - 172, 12, 160, 22 };
const Region whole { 0, 0, stageWidth, stageHeight };

class StageRenderTest : public ::testing::Test
{
protected:
    StageRenderTest()
    {
        view.setSize (stageWidth, stageHeight);
    }

    Processor processor;
    StageView view { sourceOf (processor) };
};

TEST_F (StageRenderTest, Stopped)
{
    for (int frame = 0; frame < 60; ++frame)
        view.tick (frame * frameMs);
    const auto image = render (view, "stopped");

    EXPECT_GT (countPixels (image, statusPill, lightText), 30) << "status read-out";
    EXPECT_EQ (countPixels (image, barBeatPill, amberText), 0) << "no bar/beat read-out while stopped";
    EXPECT_EQ (countPixels (image, upperRoom, laserGreen, mixer), 0) << "no lasers while stopped";
    EXPECT_LT (meanBrightness (image, ledWall), 40.0) << "only a faint ripple on the LED wall";

    // the truss bars cross the whole width under the lamps' line
    const auto truss = image.getPixelAt (300, (int) (0.085f * stageHeight));
    EXPECT_GT (truss.getBrightness(), 0.12f);
}

TEST_F (StageRenderTest, PreviewWithAllPartsLightsTheRoom)
{
    StageView stopped (sourceOf (processor));
    stopped.setSize (stageWidth, stageHeight);
    for (int frame = 0; frame < 60; ++frame)
        stopped.tick (frame * frameMs);
    const auto stoppedImage = stopped.createComponentSnapshot (stopped.getLocalBounds());

    const double now = playGroove (processor, { &view }, 8.0, false);
    hitParts (processor, { &view }, now);
    ASSERT_GT (view.animationState().energy, 0.99f);
    const auto image = render (view, "preview-all-parts");

    EXPECT_GT (meanBrightness (image, ledWall), 2.0 * meanBrightness (stoppedImage, ledWall) + 10.0) << "LED wall lit";
    EXPECT_GT (countPixels (image, upperRoom, laserGreen, mixer), 100) << "lasers";
    EXPECT_GT (countPixels (image, barBeatPill, amberText), 30) << "bar/beat read-out";
    EXPECT_GT (countPixels (image, statusPill, lightText), 30) << "status read-out";
}

TEST_F (StageRenderTest, HostPlayingWithCalmLights)
{
    setPlainValue (processor, ids::lights, 1.0f);
    const double now = playGroove (processor, { &view }, 8.0, true, 123.6);
    hitParts (processor, { &view }, now, { 0, 1, 2, 3 });
    const auto image = render (view, "host-calm");

    EXPECT_EQ (view.statusText(), "LIVE  124 BPM  FROM YOUR DAW");
    EXPECT_EQ (countPixels (image, upperRoom, laserGreen, mixer), 0) << "no lasers with calm lights";
    EXPECT_GT (countPixels (image, barBeatPill, amberText), 30);
}

TEST_F (StageRenderTest, HatsOffDrawsNoLasers)
{
    setPlainValue (processor, ids::hatsOn, 0.0f);
    const double now = playGroove (processor, { &view }, 8.0, false);
    hitParts (processor, { &view }, now);
    const auto image = render (view, "hats-off");

    EXPECT_EQ (countPixels (image, upperRoom, laserGreen, mixer), 0);
}

TEST (StageRenderStabs, StabsOffKeepsTheArmsLow)
{
    // Raised hands of the front row reach up into this band; heads and bodies
    // never do. The front row is the darkest colour on stage.
    const Region aboveFrontRow { 300, 205, 476, 40 };
    const auto frontRowBlack = [] (juce::Colour c) { return std::max ({ c.getRed(), c.getGreen(), c.getBlue() }) <= 9; };

    int raisedHands[2] {};
    for (const bool stabsOn : { true, false })
    {
        Processor processor;
        setPlainValue (processor, ids::stabOn, stabsOn ? 1.0f : 0.0f);
        StageView view (sourceOf (processor));
        view.setSize (stageWidth, stageHeight);
        playGroove (processor, { &view }, 8.0, false);
        const auto image = view.createComponentSnapshot (view.getLocalBounds());
        if (! stabsOn)
            savePng (image, "stabs-off");
        raisedHands[stabsOn ? 0 : 1] = countPixels (image, aboveFrontRow, frontRowBlack);
    }

    EXPECT_GT (raisedHands[0], 500) << "arms all the way up with every part on";
    EXPECT_EQ (raisedHands[1], 0) << "at most a third of the way up without the stabs";
}

TEST_F (StageRenderTest, ClapFlashLightensTheViewUnlessCalm)
{
    for (const bool calm : { false, true })
    {
        Processor p;
        setPlainValue (p, ids::lights, calm ? 1.0f : 0.0f);
        StageView withClap (sourceOf (p)), withoutClap (sourceOf (p));
        withClap.setSize (stageWidth, stageHeight);
        withoutClap.setSize (stageWidth, stageHeight);

        double now = playGroove (p, { &withClap, &withoutClap }, 3.0, false);
        now += frameMs;
        withoutClap.tick (now); // the same moment, before the clap
        addNotes (p, 1);
        withClap.tick (now);

        const auto flash = withClap.createComponentSnapshot (withClap.getLocalBounds());
        const auto plain = withoutClap.createComponentSnapshot (withoutClap.getLocalBounds());
        if (! calm)
            savePng (flash, "clap-flash");

        // Outside the mixer (whose clap level bar jumps either way) the clap changes
        // nothing but the flash, and the flash only ever lightens.
        int darker = 0, lighter = 0;
        for (int y = 0; y < stageHeight; ++y)
            for (int x = 0; x < stageWidth; ++x)
            {
                if (contains (mixer, x, y))
                    continue;
                const auto a = flash.getPixelAt (x, y), b = plain.getPixelAt (x, y);
                const int difference = (a.getRed() + a.getGreen() + a.getBlue()) - (b.getRed() + b.getGreen() + b.getBlue());
                darker += difference < 0 ? 1 : 0;
                lighter += difference > 0 ? 1 : 0;
            }

        EXPECT_EQ (darker, 0);
        if (calm)
        {
            EXPECT_EQ (lighter, 0) << "calm lights leave the clap out";
            continue;
        }

        EXPECT_GT (meanBrightness (flash, whole) - meanBrightness (plain, whole), 10.0) << "the clap flashes the room";

        // The vignette lies over the flash: in the corners the flash shows at about
        // 40 % of its strength in the middle of the view.
        const auto relativeLift = [&] (Region r) {
            const double before = meanBrightness (plain, r);
            return (meanBrightness (flash, r) - before) / (255.0 - before);
        };
        const Region corner { stageWidth - 12, stageHeight - 12, 12, 12 };
        const Region middle { stageWidth / 2 - 6, stageHeight / 2 - 6, 12, 12 };
        EXPECT_LT (relativeLift (corner), 0.6 * relativeLift (middle)) << "corner " << relativeLift (corner) << ", middle " << relativeLift (middle);
    }
}

TEST_F (StageRenderTest, PictureDoesNotDependOnTheColourTheContextArrivesWith)
{
    const double now = playGroove (processor, { &view }, 2.0, false);
    hitParts (processor, { &view }, now, { 0, 1, 2, 3 });

    const auto reference = view.createComponentSnapshot (view.getLocalBounds());

    // A parent's paint may leave any colour set in the shared context.
    juce::Image image (juce::Image::RGB, stageWidth, stageHeight, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::red.withAlpha (0.2f));
        view.paintEntireComponent (g, true);
    }

    int differing = 0;
    for (int y = 0; y < stageHeight; ++y)
        for (int x = 0; x < stageWidth; ++x)
            differing += image.getPixelAt (x, y) != reference.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

// The first resize builds the crowd and the cached pictures; this view never gets one.
class UnsizedStageView : public StageView
{
public:
    using StageView::StageView;
    void resized() override {}
};

TEST (StageRenderBeforeResize, DrawsEverythingThatNeedsNoCachedPicture)
{
    Processor processor;
    UnsizedStageView view (sourceOf (processor));
    view.setSize (stageWidth, stageHeight);
    ASSERT_TRUE (view.dancers().empty());

    publishPlaying (processor, false, 124.0, 0.0);
    for (int frame = 0; frame < 30; ++frame)
        view.tick (frame * frameMs);
    const auto image = render (view, "before-resize");

    EXPECT_GT (countPixels (image, statusPill, lightText), 30) << "status read-out";
    EXPECT_GT (countPixels (image, barBeatPill, amberText), 30) << "bar/beat read-out";
    EXPECT_GT (meanBrightness (image, ledWall), 5.0) << "LED wall";
    // no wall picture, no vignette and no crowd: the bottom corners stay unpainted
    EXPECT_EQ (image.getPixelAt (2, stageHeight - 2).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (stageWidth - 3, stageHeight - 2).getARGB(), 0xff000000u);
}
} // namespace
} // namespace pelmora
