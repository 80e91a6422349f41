// The LV2's transport, against the VST3's, as hosts of the two kinds give it: an
// LV2 host (here one of the tests' own, with no JUCE in between) sends a
// time:Position event only where something changes, at the sample it changes, in
// one of the forms hosts use (bar and beat in the bar, as Ardour; the beat; the
// timeline's sample); a VST3 host gives the position at the start of every block,
// and splits its blocks where its transport jumps. For the same host timeline the
// two play the same samples, and the LV2 is silent while the host is stopped.
#include "TestBundles.h"
#include "hosting/HostedPlugin.h"
#include "hosting/Lv2Host.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using pelmora::hosting::TransportEvent;

constexpr double sampleRate = 48000.0;
constexpr int maxBlock = 256;

enum class Form
{
    barAndBeat, // time:bar, time:barBeat, time:beatsPerBar, time:beatUnit, time:frame
    sixEight,   // the same in 6/8: bars of six eighth notes
    beat,       // time:beat
    frame       // time:frame with the tempo
};

// Something the host's transport does at a sample of the session's render. A
// position of NaN keeps the one the transport has got to.
struct Change
{
    std::int64_t at;
    bool rolling;
    double bpm;
    double quarterNotes;
    Form form;
};

// The host's timeline: where it is at any sample, given the changes so far.
class Timeline
{
public:
    explicit Timeline (std::vector<Change> script) : changes (std::move (script)) {}

    // The changes that fall in [start, start + length), in order.
    std::vector<Change> changesIn (std::int64_t start, int length) const
    {
        std::vector<Change> found;
        for (const auto& c : changes)
            if (c.at >= start && c.at < start + length)
                found.push_back (c);
        return found;
    }

    void apply (const Change& change)
    {
        const double here = position();
        rolling = change.rolling;
        bpm = change.bpm;
        anchor = std::isnan (change.quarterNotes) ? here : change.quarterNotes;
        samplesSinceAnchor = 0;
    }

    void advance (int samples) { samplesSinceAnchor += samples; }

    // as a host works out the position of a sample from its tempo
    double position() const { return anchor + (double) samplesSinceAnchor * (rolling ? 1.0 : 0.0) * bpm / 60.0 / sampleRate; }

    TransportEvent eventFor (const Change& change, int offset) const
    {
        TransportEvent e;
        e.offset = offset;
        e.speed = rolling ? 1.0 : 0.0;
        e.bpm = bpm;
        const double q = position();
        switch (change.form)
        {
            case Form::barAndBeat:
                e.bar = std::floor (q / 4.0);
                e.barBeat = q - 4.0 * *e.bar;
                e.beatsPerBar = 4.0;
                e.beatUnit = 4.0;
                e.frame = change.at; // the session's sample, which is not the timeline's: read last
                break;
            case Form::sixEight:
                e.bar = std::floor (q * 2.0 / 6.0);
                e.barBeat = q * 2.0 - 6.0 * *e.bar;
                e.beatsPerBar = 6.0;
                e.beatUnit = 8.0;
                break;
            case Form::beat: e.beat = q; break;
            case Form::frame: e.frame = (std::int64_t) std::llround (q * 60.0 * sampleRate / bpm); break;
        }
        return e;
    }

    bool rolling = false;
    double bpm = 120.0;

private:
    std::vector<Change> changes;
    double anchor = 0.0;
    std::int64_t samplesSinceAnchor = 0;
};

// The block sizes of the render: the host's usual size with odd ones among them.
int blockSize (int block)
{
    static const int sizes[] = { 256, 256, 256, 100, 256, 1, 255, 256, 173 };
    return sizes[block % 9];
}

constexpr int samplesPerBeatAt120 = 24000; // beat boundaries on whole samples at 120 and 150 BPM
constexpr int samplesPerBeatAt150 = 19200;

// Stopped at bar 1, rolled from bar 1 at 120 BPM, to 150 BPM on a beat mid-block
// (told as a beat), a locate to bar 3 mid-block, stopped, rolled again from bar 3
// (told in 6/8), at 120 BPM told by its sample, and stopped for the tail.
std::vector<Change> script()
{
    const double carry = std::nan ("");
    const std::int64_t rollAt = 12'800;
    const std::int64_t tempoAt = rollAt + 6 * samplesPerBeatAt120; // on beat 6
    const std::int64_t locateAt = tempoAt + 5 * samplesPerBeatAt150 + 7'000;
    const std::int64_t stopAt = locateAt + 3 * samplesPerBeatAt150 + 11;
    const std::int64_t againAt = stopAt + 48'000;
    const std::int64_t frameAt = againAt + 4 * samplesPerBeatAt150;
    return {
        { 0, false, 120.0, 0.0, Form::barAndBeat },
        { rollAt, true, 120.0, 0.0, Form::barAndBeat },
        { tempoAt, true, 150.0, 6.0, Form::beat },
        { locateAt, true, 150.0, 8.0, Form::barAndBeat },
        { stopAt, false, 150.0, carry, Form::barAndBeat },
        { againAt, true, 150.0, 8.0, Form::sixEight },
        { frameAt, true, 120.0, 12.0, Form::frame },
        { frameAt + 8 * samplesPerBeatAt120 + 3, false, 120.0, carry, Form::barAndBeat },
    };
}

constexpr std::int64_t renderLength = 600'000;

struct Render
{
    std::vector<float> left, right;
};

Render renderLv2 (const std::vector<Change>& changes)
{
    juce::String error;
    auto host = pelmora::hosting::Lv2Host::load (pelmora::test::lv2BundlePath(), { sampleRate, maxBlock, true }, error);
    EXPECT_NE (host, nullptr) << error;
    Render out;
    if (host == nullptr)
        return out;

    Timeline timeline (changes);
    for (std::int64_t done = 0, block = 0; done < renderLength; ++block)
    {
        const int n = blockSize ((int) block);
        int from = 0;
        for (const auto& change : timeline.changesIn (done, n))
        {
            const int offset = (int) (change.at - done);
            timeline.advance (offset - from);
            from = offset;
            timeline.apply (change);
            host->send (timeline.eventFor (change, offset));
        }
        timeline.advance (n - from);
        host->run (n);
        out.left.insert (out.left.end(), host->output (0), host->output (0) + n);
        out.right.insert (out.right.end(), host->output (1), host->output (1) + n);
        done += n;
    }
    return out;
}

Render renderVst3 (const std::vector<Change>& changes)
{
    juce::String error;
    auto plugin = pelmora::hosting::loadVst3 (pelmora::test::vst3BundlePath(), sampleRate, maxBlock, error);
    EXPECT_NE (plugin, nullptr) << error;
    Render out;
    if (plugin == nullptr)
        return out;

    pelmora::hosting::ControlledPlayHead head;
    plugin->setPlayHead (&head);
    plugin->prepareToPlay (sampleRate, maxBlock);
    juce::AudioBuffer<float> buffer (2, maxBlock);
    juce::MidiBuffer midi;
    Timeline timeline (changes);

    // a piece of a block, with the position at its first sample
    auto play = [&] (int length) {
        if (length == 0)
            return;
        head.set (timeline.rolling, timeline.bpm, timeline.position());
        buffer.setSize (2, length, false, false, true);
        plugin->processBlock (buffer, midi);
        out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + length);
        out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + length);
        timeline.advance (length);
    };

    for (std::int64_t done = 0, block = 0; done < renderLength; ++block)
    {
        const int n = blockSize ((int) block);
        int from = 0;
        for (const auto& change : timeline.changesIn (done, n))
        {
            const int offset = (int) (change.at - done);
            play (offset - from);
            from = offset;
            timeline.apply (change);
        }
        play (n - from);
        done += n;
    }
    return out;
}
} // namespace

TEST (Lv2Transport, PlaysWhatTheVst3PlaysForTheSameHostTimelineSampleForSample)
{
    const auto changes = script();
    const auto vst3 = renderVst3 (changes);
    const auto lv2 = renderLv2 (changes);
    ASSERT_EQ (lv2.left.size(), vst3.left.size());
    ASSERT_GE ((std::int64_t) vst3.left.size(), renderLength);

    float loudest = 0.0f;
    for (size_t i = 0; i < vst3.left.size(); ++i)
    {
        ASSERT_EQ (lv2.left[i], vst3.left[i]) << "left, sample " << i;
        ASSERT_EQ (lv2.right[i], vst3.right[i]) << "right, sample " << i;
        loudest = std::max (loudest, std::abs (vst3.left[i]));
    }
    EXPECT_GT (loudest, 0.1f) << "the groove played";

    // Silent while stopped, before the first roll and once the tail has died away.
    for (size_t i = 0; i < 12'800; ++i)
        ASSERT_EQ (lv2.left[i], 0.0f) << "stopped at bar 1, sample " << i;
    const auto lastStop = (size_t) script().back().at;
    for (size_t i = lastStop + 2 * 48'000; i < lv2.left.size(); ++i)
        ASSERT_LT (std::abs (lv2.left[i]), 1.0e-4f) << "stopped, two seconds on, sample " << i;
}
