// The parameter layout and the readers that turn the parameters into the engine's records.
#include "Processor.h"

#include "Names.h"
#include "ParameterIds.h"

#include <cmath>

namespace pelmora
{
namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

juce::ParameterID parameterId (const char* id)
{
    return { id, 1 };
}

juce::String partParameterName (int part, const char* suffix)
{
    return partNames()[part] + suffix;
}

void addFloat (Layout& layout, const char* id, const juce::String& name, float start, float end,
               float step, float defaultValue, std::function<juce::String (float, int)> toText)
{
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        parameterId (id), name, juce::NormalisableRange<float> (start, end, step), defaultValue,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (std::move (toText))));
}

void addChoice (Layout& layout, const char* id, const juce::String& name, const juce::StringArray& choices, int defaultIndex)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (parameterId (id), name, choices, defaultIndex));
}

juce::String decibelText (float v, int) { return juce::String (v, 1) + " dB"; }
juce::String percentText (float v, int) { return juce::String (juce::roundToInt (v)) + " %"; }
juce::String tempoText (float v, int) { return juce::String (juce::roundToInt (v)) + " BPM"; }

constexpr float defaultSwingPercent = 15.0f;
constexpr float defaultSpacePercent = 25.0f;
constexpr float defaultTempo = 124.0f;
constexpr int defaultBarsIndex = 2;

// A host may hand a parameter any normalised value, NaN and infinities included, and
// the parameter then holds it as its plain value. Such a value reads as the default.
float plainOr (const std::atomic<float>* value, float fallback) noexcept
{
    const float v = value->load();
    return std::isfinite (v) ? v : fallback;
}

int indexOr (const std::atomic<float>* value, int fallback) noexcept
{
    const float v = value->load();
    return std::isfinite (v) ? (int) v : fallback;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout Processor::createParameterLayout()
{
    const GrooveSettings defaultSettings;
    const GrooveMix defaultMix;
    Layout layout;

    for (int part = 0; part < ids::numParts; ++part)
    {
        const auto p = (size_t) part;
        layout.add (std::make_unique<juce::AudioParameterBool> (parameterId (ids::partOn[p]), partParameterName (part, " on"), true));
        addChoice (layout, ids::partSound[p], partParameterName (part, " sound"), soundNames (part), defaultSettings.sound[p]);
        addChoice (layout, ids::partPattern[p], partParameterName (part, " rhythm"), rhythmNames (part), defaultSettings.pattern[p]);
        addFloat (layout, ids::partLevel[p], partParameterName (part, " level"), -36.0f, 6.0f, 0.1f, defaultMix.levelDb[p], decibelText);
    }

    addChoice (layout, ids::chords, "Chords", progressionNames(), 0);
    addChoice (layout, ids::key, "Key", keyNames(), 9);
    addChoice (layout, ids::bars, "Bars", barChoices(), defaultBarsIndex);
    addFloat (layout, ids::swing, "Swing", 0.0f, 100.0f, 1.0f, defaultSwingPercent, percentText);
    addFloat (layout, ids::space, "Space", 0.0f, 100.0f, 1.0f, defaultSpacePercent, percentText);
    addFloat (layout, ids::bpm, "Tempo", 80.0f, 160.0f, 1.0f, defaultTempo, tempoText);
    addChoice (layout, ids::lights, "Lights", lightChoices(), 0);
    addFloat (layout, ids::volume, "Volume", -24.0f, 6.0f, 0.1f, -4.0f, decibelText);

    return layout;
}

Processor::RawParameters Processor::findRawParameters (juce::AudioProcessorValueTreeState& state)
{
    RawParameters r {};
    for (size_t p = 0; p < (size_t) ids::numParts; ++p)
    {
        r.on[p] = state.getRawParameterValue (ids::partOn[p]);
        r.sound[p] = state.getRawParameterValue (ids::partSound[p]);
        r.pattern[p] = state.getRawParameterValue (ids::partPattern[p]);
        r.level[p] = state.getRawParameterValue (ids::partLevel[p]);
    }
    r.chords = state.getRawParameterValue (ids::chords);
    r.key = state.getRawParameterValue (ids::key);
    r.bars = state.getRawParameterValue (ids::bars);
    r.swing = state.getRawParameterValue (ids::swing);
    r.space = state.getRawParameterValue (ids::space);
    r.bpm = state.getRawParameterValue (ids::bpm);
    r.volume = state.getRawParameterValue (ids::volume);
    return r;
}

GrooveSettings Processor::currentSettings() const noexcept
{
    const GrooveSettings defaults;
    GrooveSettings s;
    for (size_t p = 0; p < 4; ++p)
    {
        s.partOn[p] = plainOr (raw.on[p], 1.0f) > 0.5f;
        s.sound[p] = indexOr (raw.sound[p], defaults.sound[p]);
        s.pattern[p] = indexOr (raw.pattern[p], defaults.pattern[p]);
        s.levelDb[p] = plainOr (raw.level[p], defaults.levelDb[p]);
    }
    s.chords = indexOr (raw.chords, defaults.chords);
    s.key = indexOr (raw.key, defaults.key);

    const int barsIndex = indexOr (raw.bars, defaultBarsIndex);
    s.bars = barsIndex == 0 ? 1 : (barsIndex == 1 ? 2 : 4);
    s.swing = plainOr (raw.swing, defaultSwingPercent) / 100.0f; // percent to 0..1, correctly rounded
    return s;
}

GrooveMix Processor::currentMix() const noexcept
{
    const GrooveMix defaults;
    GrooveMix m;
    for (size_t p = 0; p < 4; ++p)
        m.levelDb[p] = plainOr (raw.level[p], defaults.levelDb[p]);
    m.space = plainOr (raw.space, defaultSpacePercent) / 100.0f;
    m.volumeDb = plainOr (raw.volume, defaults.volumeDb);
    return m;
}

double Processor::tempoParameter() const noexcept
{
    return (double) plainOr (raw.bpm, defaultTempo);
}

void Processor::setParameterIndex (const char* id, int index)
{
    if (auto* parameter = parameters.getParameter (id))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
        parameter->endChangeGesture();
    }
}

void Processor::randomise (juce::Random& random)
{
    for (int part = 0; part < ids::numParts; ++part)
    {
        const auto p = (size_t) part;
        setParameterIndex (ids::partSound[p], random.nextInt (soundNames (part).size()));
        setParameterIndex (ids::partPattern[p], random.nextInt (rhythmNames (part).size()));
    }
    setParameterIndex (ids::chords, random.nextInt (progressionNames().size()));
}
} // namespace pelmora
