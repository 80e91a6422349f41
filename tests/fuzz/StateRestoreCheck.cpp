#include "StateRestoreCheck.h"

#include "processor/Processor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pelmora::fuzz
{
namespace
{
[[noreturn]] void fault (const juce::String& what)
{
    std::fprintf (stderr, "state restore fault: %s\n", what.toRawUTF8());
    std::abort();
}

std::vector<float> plainValues (Processor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// One processor for the whole run, brought back to its defaults before each input.
struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    Processor processor;
    juce::MemoryBlock defaults;
    juce::AudioBuffer<float> buffer { 2, 256 };
    juce::MidiBuffer midi;

    std::vector<float> defaultValues;
    bool leftChanged = true;      // the last input changed a parameter: restore the defaults first
    bool defaultsChecked = false; // the defaults' round trip and audio have been checked

    Fixture()
    {
        processor.prepareToPlay (48000.0, 256);
        processor.playState.previewOn = true;
        processor.getStateInformation (defaults);
        defaultValues = plainValues (processor);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void checkParameters (Processor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto& range = ranged->getNormalisableRange();
        const float plain = processor.parameters.getRawParameterValue (ranged->getParameterID())->load();
        const float normalised = ranged->getValue();
        const bool onStep = range.interval <= 0.0f
            || std::abs (std::remainder (plain - range.start, range.interval)) <= 1.0e-3f * range.interval;

        if (! std::isfinite (plain) || plain < range.start || plain > range.end || ! onStep
            || ! (normalised >= 0.0f && normalised <= 1.0f))
            fault (ranged->getParameterID() + " holds " + juce::String (plain) + " (normalised " + juce::String (normalised) + ")");
    }
}

void checkRoundTrip (Processor& processor)
{
    juce::MemoryBlock first, second;
    processor.getStateInformation (first);
    processor.setStateInformation (first.getData(), (int) first.getSize());
    processor.getStateInformation (second);

    const auto text = [] (const juce::MemoryBlock& block) {
        return block.getSize() > 8 ? juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9)
                                   : juce::String();
    };
    if (first != second)
        fault ("the state changed on a round trip:\n" + text (first) + "\n" + text (second));
}

void checkAudio (Fixture& f)
{
    f.processor.processBlock (f.buffer, f.midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < f.buffer.getNumSamples(); ++i)
            if (const float x = f.buffer.getSample (c, i); ! std::isfinite (x) || std::abs (x) > 1.0f)
                fault ("sample " + juce::String (x) + " after the restore");
}
} // namespace

void restoreThroughThePlugin (Processor& processor, const std::uint8_t* data, std::size_t size)
{
    processor.setStateInformation (data, (int) std::min<std::size_t> (size, 1u << 30));
}

void checkStateRestore (const std::uint8_t* data, std::size_t size, Restore restore)
{
    auto& f = fixture();
    if (f.leftChanged)
        f.processor.setStateInformation (f.defaults.getData(), (int) f.defaults.getSize());

    restore (f.processor, data, size);
    checkParameters (f.processor);

    // An input the reader turned away leaves the defaults, whose round trip and audio
    // the first such input has checked already.
    f.leftChanged = plainValues (f.processor) != f.defaultValues;
    if (! f.leftChanged && f.defaultsChecked)
        return;
    f.defaultsChecked = f.defaultsChecked || ! f.leftChanged;

    checkRoundTrip (f.processor);
    checkParameters (f.processor);
    checkAudio (f);
}
} // namespace pelmora::fuzz
