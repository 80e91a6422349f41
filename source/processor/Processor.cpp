#include "Processor.h"

#include "core/ParameterTable.h"
#include "core/StateReader.h"
#include "vocabulary/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace pelmora
{
namespace
{
constexpr double minimumHostTempo = 20.0;
constexpr double maximumHostTempo = 400.0;
constexpr int minimumCapacity = 64;

// The whole groove's peak while parts play on buses of their own: the main
// output and the buses added up again.
float peakOfWholeGroove (const float* main, const PartOutputs& parts, bool leftSide, int numSamples) noexcept
{
    float peak = 0.0f;
    for (int i = 0; i < numSamples; ++i)
    {
        float sample = main[i];
        for (int bus = 0; bus < numPartBuses; ++bus)
            if (parts.isActive (bus))
                sample += (leftSide ? parts.left : parts.right)[(size_t) bus][i];
        peak = std::max (peak, std::abs (sample));
    }
    return peak;
}
} // namespace

// "Output", then (when offered) the part buses, inactive by default.
juce::AudioProcessor::BusesProperties Processor::outputLayout (PartBuses partBuses)
{
    auto buses = BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    if (partBuses == PartBuses::offered)
        for (const char* name : partBusNames)
            buses = buses.withOutput (name, juce::AudioChannelSet::stereo(), false);
    return buses;
}

Processor::Processor (EditorFactory editorFactory, PartBuses partBuses)
    : juce::AudioProcessor (outputLayout (partBuses)),
      parameters (*this, nullptr, "TWKPelmora", createParameterLayout()),
      makeEditor (std::move (editorFactory)),
      raw (findRawValues (parameters))
{
    engine.setMix (currentMix());
    engine.prepare (sampleRate, 512);
    engine.setSettings (currentSettings());
}

bool Processor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // JUCE asks with every bus the plug-in declares, each with its channels or disabled.
    if (! layouts.inputBuses.isEmpty() || layouts.outputBuses.size() != getBusCount (false))
        return false;

    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::stereo() && output != juce::AudioChannelSet::mono())
        return false;

    for (int bus = 1; bus < layouts.outputBuses.size(); ++bus)
    {
        const auto& part = layouts.outputBuses.getReference (bus);
        if (! part.isDisabled() && part != juce::AudioChannelSet::stereo())
            return false;
    }
    return true;
}

void Processor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    sampleRate = newSampleRate;
    const int capacity = std::max (minimumCapacity, maximumExpectedSamplesPerBlock);

    if (renderBuffer.getNumSamples() != capacity || renderBuffer.getNumChannels() != 2)
        renderBuffer.setSize (2, capacity, false, false, true);

    engine.setMix (currentMix());
    engine.prepare (newSampleRate, capacity);
    engine.setSettings (currentSettings());

    previewBeats = 0.0;
    previewStarted = false;
}

double Processor::readHostPosition (double& hostPosition, bool& hostIsPlaying) const
{
    double hostTempo = 0.0;
    hostPosition = 0.0;
    hostIsPlaying = false;

    auto* head = getPlayHead();
    if (head == nullptr)
        return hostTempo;

    const auto position = head->getPosition();
    if (! position.hasValue())
        return hostTempo;

    if (const auto tempo = position->getBpm(); tempo.hasValue() && *tempo > minimumHostTempo && *tempo < maximumHostTempo)
        hostTempo = *tempo;

    // A position that is not a finite number is no musical position at all.
    if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
    {
        hostPosition = *ppq;
        hostIsPlaying = position->getIsPlaying();
    }

    return hostTempo;
}

void Processor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    playState.blocksRendered.fetch_add (1, std::memory_order_relaxed);

    midi.clear();
    buffer.clear();

    const int n = buffer.getNumSamples();
    if (n <= 0)
        return;

    if (n > renderBuffer.getNumSamples())
        renderBuffer.setSize (2, n, false, false, true); // only a host that breaks its prepared size gets here

    double hostPosition = 0.0;
    bool hostIsPlaying = false;
    const double hostTempo = readHostPosition (hostPosition, hostIsPlaying);
    playState.hostBpm.store (hostTempo);

    const double tempo = hostTempo > 0.0 ? hostTempo : tempoParameter();

    bool running = false;
    double position = hostPosition;

    if (hostIsPlaying)
    {
        running = true;
        previewStarted = false;
    }
    else if (playState.previewOn.load())
    {
        if (! previewStarted)
        {
            previewBeats = 0.0;
            previewStarted = true;
        }
        position = previewBeats;
        running = true;
        previewBeats += n * tempo / 60.0 / sampleRate;
    }
    else
    {
        previewStarted = false;
    }

    engine.setSettings (currentSettings());
    engine.setMix (currentMix());

    int countsBefore[numParts];
    for (int p = 0; p < numParts; ++p)
        countsBefore[p] = engine.triggerCount (p);

    const auto parts = activePartOutputs (buffer);
    engine.render (renderBuffer.getWritePointer (0), renderBuffer.getWritePointer (1), n, position, tempo, running, parts);

    copyToHost (buffer, n);
    publishPeak (parts, n);

    for (int p = 0; p < numParts; ++p)
        if (const int added = engine.triggerCount (p) - countsBefore[p]; added != 0)
            playState.triggerCounts[(size_t) p].fetch_add (added);

    playState.currentChord.store (engine.currentChord());
    playState.playing.store (running);
    playState.hostPlaying.store (hostIsPlaying);
    playState.positionBeats.store (position);
    playState.bpm.store (tempo);
}

// The host's channels of each part bus it has enabled as stereo: the engine
// writes those parts there directly. Reading the layout neither locks nor allocates.
PartOutputs Processor::activePartOutputs (juce::AudioBuffer<float>& buffer) noexcept
{
    PartOutputs parts;
    const int busCount = std::min (getBusCount (false), 1 + numPartBuses);
    for (int bus = 1; bus < busCount; ++bus)
    {
        const auto* partBus = getBus (false, bus);
        if (partBus == nullptr || partBus->getNumberOfChannels() != 2)
            continue;
        const int first = getChannelIndexInProcessBlockBuffer (false, bus, 0);
        if (first + 2 > buffer.getNumChannels())
            continue;
        parts.setBus (bus - 1, buffer.getWritePointer (first), buffer.getWritePointer (first + 1));
    }
    return parts;
}

void Processor::copyToHost (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    const float* left = renderBuffer.getReadPointer (0);
    const float* right = renderBuffer.getReadPointer (1);
    const int channels = std::min (buffer.getNumChannels(), getMainBusNumOutputChannels());

    if (channels == 1)
    {
        float* out = buffer.getWritePointer (0);
        for (int i = 0; i < numSamples; ++i)
            out[i] = (left[i] + right[i]) * 0.5f;
    }
    else if (channels >= 2)
    {
        buffer.copyFrom (0, 0, left, numSamples);
        buffer.copyFrom (1, 0, right, numSamples);
    }
}

void Processor::publishPeak (const PartOutputs& parts, int numSamples) noexcept
{
    const float* left = renderBuffer.getReadPointer (0);
    const float* right = renderBuffer.getReadPointer (1);
    const float blockPeak = parts.anyActive()
        ? std::max (peakOfWholeGroove (left, parts, true, numSamples),
                    peakOfWholeGroove (right, parts, false, numSamples))
        : std::max (renderBuffer.getMagnitude (0, 0, numSamples),
                    renderBuffer.getMagnitude (1, 0, numSamples));
    if (blockPeak > playState.peakLevel.load())
        playState.peakLevel.exchange (blockPeak);
}

void Processor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();
    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void Processor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto saved = readStateBlock (data, sizeInBytes > 0 ? (size_t) sizeInBytes : 0);
    if (! saved.has_value())
        return;

    const auto restored = restoredTree (*saved);
    parameters.replaceState (restored);
    holdRestoredValues (restored);
}

juce::ValueTree Processor::restoredTree (const std::vector<SavedValue>& saved) const
{
    // One PARAM per parameter, in the order of the current tree, each holding the value
    // the parameter will take, so the next save writes exactly the parameters' values:
    // entries of no parameter and repeated ones stay behind.
    juce::ValueTree restored (parameters.state.getType());
    const auto values = valuesOfState (saved);
    for (const auto& current : parameters.state)
    {
        const auto id = current.getProperty ("id").toString();
        if (const int position = parameterIndex (id); position >= 0)
            restored.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", (double) values[(size_t) position] } }), nullptr);
    }
    return restored;
}

void Processor::holdRestoredValues (const juce::ValueTree& restored)
{
    // The tree only updates a parameter whose plain value changes. A switch the host
    // set to an in-between value (0.7 reads as On) keeps that value when the state
    // restores On, and the host would go on showing and automating 0.7: every
    // parameter is set to exactly the value it restored.
    for (const auto& entry : restored)
    {
        auto* parameter = parameters.getParameter (entry.getProperty ("id").toString());
        if (parameter == nullptr)
            continue;

        const float normalised = parameter->convertTo0to1 ((float) (double) entry.getProperty ("value"));
        if (parameter->getValue() != normalised)
            parameter->setValueNotifyingHost (normalised);
    }
}

juce::AudioProcessorEditor* Processor::createEditor()
{
    return makeEditor != nullptr ? makeEditor (*this) : nullptr;
}
} // namespace pelmora
