// The standalone app as a person runs it: started on a virtual display, playing
// through a JACK server (the dummy backend, started by the test) into a recorder,
// driven with the real mouse, closed with its window's close button; and started
// with no audio server and no sound card at all.
#include "support/DisplayWindow.h"
#include "JackRecorder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pelmora::test
{
namespace
{
constexpr const char* appTitle = "TWK Pelmora";
constexpr int editorWidth = 1120;
constexpr int editorHeight = 744;
const juce::Rectangle<int> playButton { 976, 12, 130, 32 };  // in the editor
const juce::Rectangle<int> audioNotice { 296, 17, 340, 22 }; // in the editor
const juce::Rectangle<int> randomButton { 716, 12, 104, 32 };
const juce::Rectangle<int> backButton { 646, 12, 30, 32 };
const juce::Rectangle<int> forwardButton { 678, 12, 30, 32 };
const juce::Rectangle<int> partColumns { 20, 490, 840, 96 }; // the parts' sound and rhythm steppers
const juce::Colour noticeRed { 0xffff5d6c };

// The JACK server of a run, on its dummy backend. It is stopped as a person stops
// it (SIGTERM), so it takes its entry out of JACK's registry of running servers: a
// killed server's entry stays, and JACK allows only a few.
class JackServer
{
public:
    bool start (const char* name)
    {
        const char* arguments[] = { "jackd", "--no-realtime", "-n", name, "-d", "dummy", "-r", "48000", "-p", "512", nullptr };
        return posix_spawnp (&pid, "jackd", nullptr, nullptr, const_cast<char**> (arguments), environ) == 0;
    }

    ~JackServer()
    {
        if (pid <= 0)
            return;
        ::kill (pid, SIGTERM);
        for (int i = 0; i < 100 && waitpid (pid, nullptr, WNOHANG) == 0; ++i)
            juce::Thread::sleep (50);
        if (waitpid (pid, nullptr, WNOHANG) == 0)
        {
            ::kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

private:
    pid_t pid = 0;
};

// The server's name is the test's own, so that test runs at the same time on one
// machine (two build folders) each talk to their own server.
const std::string serverName = "pelmora-test-" + std::to_string (getpid());

// Each run gets a home of its own (the app keeps its settings there) and the test's
// JACK server name, so nothing of the machine's is used or changed.
class AppRun
{
public:
    AppRun()
        : home (juce::File::createTempFile ("pelmora-app-home"))
    {
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("JACK_DEFAULT_SERVER", serverName.c_str(), 1);
        setenv ("JACK_NO_START_SERVER", "1", 1);
    }

    ~AppRun()
    {
        if (app.isRunning())
            app.kill();
        home.deleteRecursively();
    }

    bool startJack() { return jack.start (serverName.c_str()); }

    bool startApp()
    {
        preloadTheLibrariesJuceOpens();
        const bool started = app.start (juce::StringArray { PELMORA_STANDALONE_APP }, 0);
        unsetenv ("LD_PRELOAD");
        return started;
    }

    // Quits with the close button of the window's title bar, as a person would.
    void clickCloseButton (DisplayWindow& window)
    {
        const auto bounds = window.screenBounds();
        const int border = (bounds.getWidth() - editorWidth) / 2;
        const int titleBar = bounds.getHeight() - editorHeight - 2 * border;
        window.click ({ bounds.getWidth() - border - titleBar / 2, border + titleBar / 2 });
    }

    juce::File home;
    JackServer jack;
    juce::ChildProcess app;

private:
    // JUCE opens the X11 and JACK libraries itself and closes them as the app quits,
    // before LeakSanitizer looks: what those libraries keep for the life of the
    // process would then read as leaks from code it cannot name. Under the sanitizer
    // they are loaded with the app, so they stay to the end like any linked library.
    static void preloadTheLibrariesJuceOpens()
    {
#if defined(__has_feature)
 #if __has_feature(address_sanitizer)
        setenv ("LD_PRELOAD", "libX11.so.6 libXext.so.6 libXcursor.so.1 libXinerama.so.1 libXrandr.so.2 libjack.so.0", 1);
 #endif
#endif
    }
};

// Whether the "no audio output" notice is in the picture of the window: its red
// outline, which nothing else in that part of the header has.
bool showsTheAudioNotice (const juce::Image& picture, juce::Point<int> editorOrigin)
{
    int red = 0;
    const auto area = audioNotice + editorOrigin;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = picture.getPixelAt (x, y);
            red += std::abs (c.getRed() - noticeRed.getRed()) < 24 && std::abs (c.getGreen() - noticeRed.getGreen()) < 24
                && std::abs (c.getBlue() - noticeRed.getBlue()) < 24;
        }
    return red > 100;
}

juce::Point<int> editorPoint (DisplayWindow& window, juce::Point<int> inEditor)
{
    const auto bounds = window.screenBounds();
    const int border = (bounds.getWidth() - editorWidth) / 2;
    return { border + inEditor.x, bounds.getHeight() - border - editorHeight + inEditor.y };
}

void savePicture (const juce::Image& image, const juce::String& name)
{
    const char* build = std::getenv ("PELMORA_BUILD_DIR");
    if (build == nullptr || ! image.isValid())
        return;
    const auto file = juce::File (build).getChildFile ("editor-images").getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// What the recorder heard, for a person to listen to.
void saveRecording (const JackRecorder& recording, int frames, double rate, const juce::String& name)
{
    const char* build = std::getenv ("PELMORA_BUILD_DIR");
    if (build == nullptr)
        return;
    juce::AudioBuffer<float> buffer (1, frames);
    for (int i = 0; i < frames; ++i)
        buffer.setSample (0, i, recording.mono (i));
    const auto file = juce::File (build).getChildFile ("editor-images").getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        new juce::FileOutputStream (file), rate, 1, 24, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

// Waits until the recording holds the given number of frames, or gives up when the
// server has sent nothing for ten seconds.
bool recordUntil (const JackRecorder& recording, int frames)
{
    int last = recording.recordedFrames();
    for (auto lastGrowth = juce::Time::getMillisecondCounter(); recording.recordedFrames() < frames;)
    {
        juce::Thread::sleep (20);
        if (const int now = recording.recordedFrames(); now != last)
        {
            last = now;
            lastGrowth = juce::Time::getMillisecondCounter();
        }
        else if (juce::Time::getMillisecondCounter() - lastGrowth > 10000)
            return false;
    }
    return true;
}

float peakOf (const JackRecorder& recording, int start, int end)
{
    float peak = 0.0f;
    for (int i = start; i < end; ++i)
        peak = std::max (peak, std::abs (recording.mono (i)));
    return peak;
}

// How fast the low end of the recording rises, per millisecond: the kicks stand
// out. The signal is low-passed (the kick's body), its level taken per millisecond,
// and the rise is the growth of that level over 10 ms.
std::vector<float> lowEndRise (const JackRecorder& recording, int start, int end, double rate)
{
    const int hop = (int) (rate / 1000.0);
    const int lag = 10;
    const float coefficient = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 120.0 / rate);

    std::vector<float> level;
    float low = 0.0f, frameMax = 0.0f;
    for (int i = start; i < end; ++i)
    {
        low = recording.mono (i) + coefficient * (low - recording.mono (i));
        frameMax = std::max (frameMax, std::abs (low));
        if ((i - start + 1) % hop == 0)
        {
            level.push_back (frameMax);
            frameMax = 0.0f;
        }
    }

    std::vector<float> rise (level.size(), 0.0f);
    for (size_t i = lag; i < level.size(); ++i)
        rise[i] = std::max (0.0f, level[i] - level[i - lag]);
    return rise;
}

// The period, in milliseconds from 300 to 800, at which the rises repeat most:
// the distance between kicks. A dropped period of the server or a stray onset
// barely moves it.
int kickPeriodMs (const std::vector<float>& rise)
{
    int best = 0;
    double bestScore = -1.0;
    for (int lagMs = 300; lagMs <= 800; ++lagMs)
    {
        double score = 0.0;
        for (size_t i = 0; i + (size_t) lagMs < rise.size(); ++i)
            score += rise[i] * rise[i + (size_t) lagMs];
        score /= (double) (rise.size() - (size_t) lagMs);
        if (score > bestScore)
        {
            bestScore = score;
            best = lagMs;
        }
    }
    return best;
}

// Strong rises at least 0.3 s apart: the onsets a listener hears as kicks.
int countStrongOnsets (const std::vector<float>& rise)
{
    const float largest = *std::max_element (rise.begin(), rise.end());
    int count = 0, last = -1000;
    for (int i = 0; i < (int) rise.size(); ++i)
        if (rise[(size_t) i] >= 0.4f * largest && i - last > 300)
        {
            ++count;
            last = i;
        }
    return count;
}
// The part of the window's picture at the editor's area, as its own image.
juce::Image areaOf (const juce::Image& picture, juce::Rectangle<int> area)
{
    return picture.getClippedImage (area).createCopy();
}

// The same picture but for the edges a partial repaint blends a level or two apart.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                            std::abs (p.getBlue() - q.getBlue()) })
                > 8)
                return false;
        }
    return true;
}
} // namespace

TEST (StandaloneApp, PlaysTheGrooveThroughJackWhenPlayIsPressedAndQuitsWithTheCloseButton)
{
    AppRun run;
    ASSERT_TRUE (run.startJack());

    std::unique_ptr<JackRecorder> recorder;
    for (int attempt = 0; attempt < 50 && (recorder == nullptr || ! recorder->isOpen()); ++attempt)
    {
        juce::Thread::sleep (100);
        recorder = std::make_unique<JackRecorder> (12.0);
    }
    ASSERT_TRUE (recorder->isOpen()) << "the JACK server did not start";
    const double rate = recorder->sampleRate();

    ASSERT_TRUE (run.startApp());
    DisplayWindow window;
    ASSERT_TRUE (window.waitFor (appTitle, 15000)) << "the app's window did not open";
    ASSERT_TRUE (recorder->connectFrom (appTitle, 10000)) << "the app's outputs did not appear on the JACK server";

    // A second of the app before PLAY: silence.
    ASSERT_TRUE (recordUntil (*recorder, (int) rate)) << "the JACK server stopped running";
    const int pressed = recorder->recordedFrames();
    EXPECT_LT (peakOf (*recorder, 0, pressed), 1.0e-5f) << "the app sounds before PLAY";

    window.click (editorPoint (window, playButton.getCentre()));
    ASSERT_TRUE (recordUntil (*recorder, pressed + (int) (4.0 * rate))) << "the JACK server stopped running";
    const auto playing = window.picture();
    savePicture (playing, "app-window-playing.png");
    EXPECT_FALSE (showsTheAudioNotice (playing, editorPoint (window, {})));

    const int end = recorder->recordedFrames();
    saveRecording (*recorder, end, rate, "app-recording.wav");
    EXPECT_GT (peakOf (*recorder, pressed, end), 0.1f) << "PLAY starts the groove";

    // Kicks a beat apart at the app's tempo, 124 BPM (483.9 ms).
    const auto rise = lowEndRise (*recorder, pressed, end, rate);
    EXPECT_GE (countStrongOnsets (rise), 6) << "kicks in four seconds";
    EXPECT_NEAR (kickPeriodMs (rise), 60000.0 / 124.0, 5.0) << "the kicks' period, in ms";

    run.clickCloseButton (window);
    ASSERT_TRUE (run.app.waitForProcessToFinish (15000)) << "the app did not quit";
    EXPECT_EQ (run.app.getExitCode(), 0u);
    EXPECT_TRUE (run.home.getChildFile (".config/TWK Pelmora.settings").existsAsFile()) << "the app keeps its settings";
}

TEST (StandaloneApp, OpensAndQuitsCleanlyWithNoAudioServerAndNoSoundCard)
{
    AppRun run;
    // No JACK server runs, and ALSA reads an empty configuration: no device at all.
    const auto emptyAlsa = run.home.getChildFile ("alsa.conf");
    emptyAlsa.replaceWithText ("");
    setenv ("ALSA_CONFIG_PATH", emptyAlsa.getFullPathName().toRawUTF8(), 1);

    ASSERT_TRUE (run.startApp());
    DisplayWindow window;
    const bool opened = window.waitFor (appTitle, 15000);
    unsetenv ("ALSA_CONFIG_PATH");
    ASSERT_TRUE (opened) << "the app's window did not open";

    juce::Thread::sleep (2000);
    ASSERT_TRUE (run.app.isRunning());
    const auto silent = window.picture();
    savePicture (silent, "app-window-no-audio.png");
    EXPECT_TRUE (showsTheAudioNotice (silent, editorPoint (window, {}))) << "the window says there is no audio output";

    run.clickCloseButton (window);
    ASSERT_TRUE (run.app.waitForProcessToFinish (15000)) << "the app did not quit";
    EXPECT_EQ (run.app.getExitCode(), 0u);
}

// RANDOM's arrows and its keys in the app's own window, with the real pointer and
// keyboard: the part columns show the groove of each step.
TEST (StandaloneApp, RandomGoesBackAndForwardWithItsArrowsAndCtrlZ)
{
    AppRun run;
    ASSERT_TRUE (run.startApp());
    DisplayWindow window;
    ASSERT_TRUE (window.waitFor (appTitle, 15000)) << "the app's window did not open";
    juce::Thread::sleep (1000);

    const auto columns = partColumns + editorPoint (window, {});
    auto showColumns = [&] { return areaOf (window.picture(), columns); };
    // Waits until the columns show the picture (or, with `same` false, anything but it).
    auto waitFor = [&] (const juce::Image& expected, bool same = true) {
        for (int i = 0; i < 50; ++i)
        {
            if (samePixels (showColumns(), expected) == same)
                return true;
            juce::Thread::sleep (100);
        }
        return false;
    };

    const auto start = showColumns();
    window.click (editorPoint (window, randomButton.getCentre()));
    ASSERT_TRUE (waitFor (start, false)) << "RANDOM changed nothing";
    const auto first = showColumns();
    window.click (editorPoint (window, randomButton.getCentre()));
    ASSERT_TRUE (waitFor (first, false)) << "RANDOM changed nothing";
    const auto second = showColumns();
    savePicture (window.picture(), "app-window-after-random.png");

    window.pressWithControl ('z');
    EXPECT_TRUE (waitFor (first)) << "Ctrl+Z";
    window.pressWithControl ('z');
    EXPECT_TRUE (waitFor (start)) << "Ctrl+Z twice";
    window.pressWithControl ('z', true);
    EXPECT_TRUE (waitFor (first)) << "Ctrl+Shift+Z";

    window.click (editorPoint (window, backButton.getCentre()));
    EXPECT_TRUE (waitFor (start)) << "the back arrow";
    window.click (editorPoint (window, forwardButton.getCentre()));
    window.click (editorPoint (window, forwardButton.getCentre()));
    EXPECT_TRUE (waitFor (second)) << "the forward arrow twice";

    run.clickCloseButton (window);
    ASSERT_TRUE (run.app.waitForProcessToFinish (15000)) << "the app did not quit";
    EXPECT_EQ (run.app.getExitCode(), 0u);
}
} // namespace pelmora::test
