// The LV2 plug-in's own window (X11 UI) in a window of the tests' host, on the
// virtual display: real pointer events in it reach the host through its write
// function, inside a touch; the host's values move its controls; PLAY previews
// while the host is stopped. Pictures go into <build>/lv2-images.
#include "Lv2TestSupport.h"
#include "support/DisplayWindow.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
using pelmora::hosting::Lv2Host;
using pelmora::hosting::Lv2Ui;
using pelmora::test::DisplayWindow;

// Points and areas of the editor, in its own pixels (Editor::resized).
const juce::Point<int> kickSwitch { 60, 472 };
const juce::Point<int> playButton { 1040, 28 };
const juce::Rectangle<int> keyStepper { 606, 646, 100, 28 };
const juce::Rectangle<int> lightsSelector { 828, 12, 140, 32 };
const juce::Point<int> cornerResizer { 1114, 738 };

// Where the editor keeps the user's last zoom, in the suite's own home.
juce::File zoomSettings()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("TWK Pelmora")
        .getChildFile ("Editor.settings");
}

void saveImage (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (juce::SystemStats::getEnvironmentVariable ("PELMORA_BUILD_DIR", ".")).getChildFile ("lv2-images");
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// How many pixels of the area differ between the two pictures.
int changedPixels (const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area)
{
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
    return changed;
}

class Lv2Window : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zoomSettings().deleteFile(); // every case opens at 100 %
        host = pelmora::test::loadLv2();
        ASSERT_NE (host, nullptr);
        ASSERT_TRUE (parent.create (1120, 744)) << "no display";
        ui = open (1.0f);
        ASSERT_NE (ui, nullptr);
    }

    std::unique_ptr<Lv2Ui> open (float scale)
    {
        juce::String error;
        auto opened = host->openUi (parent.id(), scale, error);
        EXPECT_NE (opened, nullptr) << error;
        if (opened != nullptr)
            idleFor (*opened, 400);
        return opened;
    }

    // The host's UI thread: idle calls at about 30 a second.
    static void idleFor (Lv2Ui& window, int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
        {
            window.idle();
            juce::Thread::sleep (15);
        }
    }

    bool idleUntil (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 300 && ! condition(); ++i)
        {
            ui->idle();
            juce::Thread::sleep (15);
        }
        return condition();
    }

    double savedValue (const char* id)
    {
        return pelmora::test::valuesIn (pelmora::test::stateBlockIn (host->saveState())).at (id);
    }

    void stopTheHost()
    {
        pelmora::hosting::TransportEvent stopped;
        stopped.speed = 0.0;
        stopped.beat = 0.0;
        stopped.bpm = 124.0;
        host->send (stopped);
    }

    float peakOver (int blocks)
    {
        float peak = 0.0f;
        for (int block = 0; block < blocks; ++block)
        {
            host->run (512);
            for (int i = 0; i < 512; ++i)
                peak = std::max (peak, std::abs (host->output (0)[i]));
            if (block % 8 == 0)
                ui->idle();
        }
        return peak;
    }

    void TearDown() override
    {
        ui.reset();
        zoomSettings().deleteFile();
    }

    std::unique_ptr<Lv2Host> host;
    DisplayWindow parent;
    std::unique_ptr<Lv2Ui> ui;
};
} // namespace

TEST_F (Lv2Window, OpensInTheHostsWindowAtItsSizeAndAtTheHostsScale)
{
    EXPECT_NE (ui->window(), 0u);
    EXPECT_EQ (ui->requestedWidth, 1120);
    EXPECT_EQ (ui->requestedHeight, 744);
    const auto picture = parent.picture();
    saveImage (picture, "lv2-window");
    EXPECT_NE (picture.getPixelAt (560, 300), picture.getPixelAt (5, 5)) << "the editor is drawn in the host's window";

    ui.reset();
    ui = open (1.25f);
    ASSERT_NE (ui, nullptr);
    EXPECT_EQ (ui->requestedWidth, 1400);
    EXPECT_EQ (ui->requestedHeight, 930);
}

TEST_F (Lv2Window, ResizedByItsCornerTheWindowTellsTheHostItsNewSize)
{
    // the user zooms the editor; a host that is not told keeps the old size and
    // cuts the editor off
    parent.drag (cornerResizer, cornerResizer + juce::Point<int> { 280, 186 });
    ASSERT_TRUE (idleUntil ([&] { return ui->requestedWidth > 1120; })) << "the host was not told the new size";
    idleFor (*ui, 300);

    EXPECT_NEAR (ui->requestedWidth, 1400, 4);
    EXPECT_NEAR (ui->requestedHeight, ui->requestedWidth * 744.0 / 1120.0, 2.0) << "the shape is kept";
}

TEST_F (Lv2Window, AClickReachesTheHostInsideATouchAndTheHostsPortTakesIt)
{
    const int port = host->portIndex ("pm_kick_on");
    parent.click (kickSwitch);
    ASSERT_TRUE (idleUntil ([&] { return ! ui->writes.empty(); })) << "the click reached no host";

    ASSERT_EQ (ui->writes.size(), 1u);
    EXPECT_EQ (ui->writes[0].port, port);
    EXPECT_EQ (ui->writes[0].value, 0.0f);
    ASSERT_TRUE (idleUntil ([&] { return ui->touches.size() >= 2; }));
    EXPECT_EQ (ui->touches.front().port, port);
    EXPECT_TRUE (ui->touches.front().grabbed);
    EXPECT_FALSE (ui->touches.back().grabbed);

    host->run (512);
    EXPECT_EQ (host->control ("pm_kick_on"), 0.0f);
    EXPECT_EQ (savedValue ("pm_kick_on"), 0.0);
}

TEST_F (Lv2Window, TheHostsValuesMoveTheControlsAndAreNotSentBack)
{
    const auto before = parent.picture();

    // a value the host sets and tells the window (port_event), before the next block
    host->setControl ("pm_key", 3.0f);
    ui->portEvent (host->portIndex ("pm_key"), 3.0f);
    idleFor (*ui, 300);
    const auto told = parent.picture();
    EXPECT_GT (changedPixels (before, told, keyStepper), 0) << "the Key stepper moved";
    EXPECT_EQ (changedPixels (before, told, lightsSelector), 0);

    // and one that only reaches the port (automation, the window not told)
    host->setControl ("pm_lights", 1.0f);
    host->run (512);
    idleFor (*ui, 300);
    const auto automated = parent.picture();
    saveImage (automated, "lv2-window-host-values");
    EXPECT_GT (changedPixels (told, automated, lightsSelector), 0) << "the Lights selector moved";

    EXPECT_TRUE (ui->writes.empty()) << "the host's own values went back to it";
    EXPECT_EQ (savedValue ("pm_key"), 3.0);
    EXPECT_EQ (savedValue ("pm_lights"), 1.0);
}

TEST_F (Lv2Window, PlayPreviewsWhileTheHostIsStopped)
{
    stopTheHost();
    EXPECT_EQ (peakOver (100), 0.0f) << "stopped, no preview";

    parent.click (playButton);
    idleFor (*ui, 200);
    EXPECT_GT (peakOver (200), 0.1f) << "the preview plays";

    parent.click (playButton);
    idleFor (*ui, 200);
    peakOver (400);
    EXPECT_LT (peakOver (50), 1.0e-4f) << "the preview stopped";
}

TEST_F (Lv2Window, ASecondWindowOfTheSameInstanceIsRefusedAndTheFirstGoesOn)
{
    juce::String error;
    EXPECT_EQ (host->openUi (parent.id(), 1.0f, error), nullptr);

    parent.click (kickSwitch);
    EXPECT_TRUE (idleUntil ([&] { return ! ui->writes.empty(); })) << "the first window still works";
}

TEST_F (Lv2Window, ClosesAndReopensWhileThePlugInPlays)
{
    pelmora::test::play (*host, 1);
    for (int round = 0; round < 12; ++round)
    {
        ui.reset();
        for (int block = 0; block < 20; ++block)
            host->run (512);
        ui = open (1.0f);
        ASSERT_NE (ui, nullptr) << round;
        EXPECT_EQ (ui->requestedWidth, 1120) << round;
    }
}
