#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::hosting
{
// One time:Position event as an LV2 host sends it, at a sample of the next block.
// What is left empty is not sent. The atom types are those Ardour uses (bar and
// frame Long, barBeat, beatsPerBar, speed and tempo Float, beatUnit Int, beat Double).
struct TransportEvent
{
    int offset = 0;
    std::optional<double> speed, bar, barBeat, beatsPerBar, beatUnit, beat, bpm;
    std::optional<std::int64_t> frame;
};

class Lv2Ui;

// An LV2 host with no JUCE between it and the plug-in, as Ardour and jalv host:
// it reads the bundle's Turtle with lilv (the copy JUCE's hosting carries), loads
// the module the manifest names, connects every port to buffers of its own, writes
// the control values and the time:Position events it is given into the ports
// before each block, and saves and restores the plug-in's state as a session does
// (port values and the plug-in's own state, as Turtle text).
//
// The host's own work in run() allocates nothing: a test may count what the
// plug-in does there. The control values may be set and read on any thread (as a
// host's UI thread does); they reach the ports when the next block starts. A state
// may be saved and restored on another thread than the one that runs the blocks.
class Lv2Host
{
public:
    struct Settings
    {
        double sampleRate = 48000.0;
        int maxBlock = 512;
        bool tellsBlockLength = true; // the buf-size options; without them the plug-in guesses
    };

    // Loads the bundle's plug-in and activates it; null, with `error` set, if that fails.
    static std::unique_ptr<Lv2Host> load (const juce::String& bundlePath, const Settings& settings, juce::String& error);
    ~Lv2Host();

    juce::String uri() const;
    int numPorts() const;
    int portIndex (const juce::String& symbol) const; // -1 when there is none
    juce::String portSymbol (int index) const;

    // A control input's value, as the host holds it and writes it into the port.
    void setControl (const juce::String& symbol, float value);
    void setControl (int port, float value);
    float control (const juce::String& symbol) const;

    // Queued for the next block, in the order of their offsets.
    void send (const TransportEvent& event);
    void sendMidi (int offset, std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

    void run (int numSamples);

    // The audio outputs' samples of the last block, by output (in port order).
    const float* output (int channel) const;
    int numOutputs() const;

    void activate();
    void deactivate();

    // As a host saves a session: the port values and the plug-in's state, as Turtle.
    std::string saveState();
    // As a host loads one: the plug-in's state, and the port values too unless
    // `portValues` is false (then the host keeps those it has).
    bool restoreState (const std::string& saved, bool portValues = true);

    // The plug-in's window, as an X11 UI in the given parent window (needs a display).
    std::unique_ptr<Lv2Ui> openUi (unsigned long parentWindow, float scaleFactor, juce::String& error);

    struct Impl;

private:
    explicit Lv2Host (std::unique_ptr<Impl>);
    std::unique_ptr<Impl> impl;
};

// The plug-in's window, opened by Lv2Host::openUi. What it asks of the host is kept.
class Lv2Ui
{
public:
    ~Lv2Ui();

    // The host's idle call, from its UI thread.
    void idle();

    // Tells the window a control port's value, as a host does when it changes.
    void portEvent (int port, float value);

    unsigned long window() const; // the X window the UI made

    struct Write
    {
        int port;
        float value;
    };
    struct Touch
    {
        int port;
        bool grabbed;
    };
    std::vector<Write> writes;
    std::vector<Touch> touches;
    int requestedWidth = 0, requestedHeight = 0;

    struct Impl;
    explicit Lv2Ui (std::unique_ptr<Impl>);

private:
    std::unique_ptr<Impl> impl;
};
} // namespace pelmora::hosting
