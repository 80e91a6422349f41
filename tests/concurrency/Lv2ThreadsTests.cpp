// The LV2 plug-in as a host drives it from its threads at once: the audio thread
// runs blocks with transport events and automation; the UI thread idles the plug-in's
// window (when there is a display), tells it port values and changes controls; the
// host saves and restores the plug-in's state meanwhile.
#include "hosting/Lv2Host.h"
#include "support/DisplayWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

TEST (Lv2Threads, AudioWindowAndStateAtOnce)
{
    juce::String error;
    auto host = pelmora::hosting::Lv2Host::load (PELMORA_LV2_BUNDLE, { 48000.0, 256, true }, error);
    ASSERT_NE (host, nullptr) << error;

    pelmora::test::DisplayWindow parent;
    std::unique_ptr<pelmora::hosting::Lv2Ui> window;
    if (parent.create (1120, 744))
        window = host->openUi (parent.id(), 1.0f, error);

    const int key = host->portIndex ("pm_key"), swing = host->portIndex ("pm_swing"), bars = host->portIndex ("pm_bars");
    std::atomic<bool> keepGoing { true };
    std::atomic<int> blocks { 0 }, badSamples { 0 };

    std::thread audio ([&] {
        double beats = 0.0;
        for (int b = 0; keepGoing.load(); ++b)
        {
            if (b % 16 == 0)
            {
                pelmora::hosting::TransportEvent e;
                e.offset = b % 256;
                e.speed = (b / 64) % 3 == 2 ? 0.0 : 1.0;
                e.bar = std::floor (beats / 4.0);
                e.barBeat = std::fmod (beats, 4.0);
                e.bpm = 124.0;
                host->send (e);
            }
            host->setControl (swing, (float) (b % 101));
            host->run (256);
            beats += 256.0 * 124.0 / 60.0 / 48000.0;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (host->output (c)[i]) || std::abs (host->output (c)[i]) > 1.0f)
                        badSamples.fetch_add (1);
            blocks.fetch_add (1);
        }
    });

    for (int round = 0; round < 60; ++round)
    {
        host->setControl (bars, (float) (round % 3));
        if (window != nullptr)
        {
            host->setControl (key, (float) (round % 12));
            window->portEvent (key, (float) (round % 12));
            window->idle();
        }
        const auto saved = host->saveState();
        host->restoreState (saved, false);
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    keepGoing.store (false);
    audio.join();
    window.reset();

    EXPECT_GT (blocks.load(), 20);
    EXPECT_EQ (badSamples.load(), 0);
}
