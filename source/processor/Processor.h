#pragma once

#include "core/ParameterValues.h"
#include "core/StateReader.h"
#include "engine/GrooveEngine.h"
#include "processor/Randomiser.h"
#include "vocabulary/PlayState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

namespace pelmora
{
// The plug-in: owns the parameters, the shared play state and the groove engine,
// and renders one block of the groove for every host callback.
class Processor : public juce::AudioProcessor
{
public:
    // Makes the plug-in's window. The processor knows no window of its own: the
    // plug-in gives it the editor's factory, and a processor without one (in the
    // tools and tests) has no editor.
    using EditorFactory = std::function<juce::AudioProcessorEditor*(Processor&)>;

    // Whether the plug-in offers its auxiliary outputs, a stereo bus per part and
    // one for the space return after "Output", inactive until the host enables them.
    enum class PartBuses
    {
        offered,
        none
    };

    explicit Processor (EditorFactory editorFactory = {}, PartBuses partBuses = PartBuses::offered);
    ~Processor() override = default;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    GrooveSettings currentSettings() const noexcept;
    GrooveMix currentMix() const noexcept;

    // RANDOM (see Randomiser): false, changing nothing, when everything is kept.
    bool randomise (juce::Random& random) { return randomiser.randomise (random); }

    // Plain values, one per parameter in the host's order (a choice as its index, a
    // switch as 0 or 1, a number in its own units).
    using ValueSlots = std::array<std::atomic<float>, ids::numParameters>;

    // For a plug-in format whose host keeps the parameters' values itself (an LV2
    // host's control ports): from now on the block callback and the readers above
    // take the values from `slots` instead of the parameter tree. Called before the
    // first block; the wrapper owns the slots, keeps them alive as long as the
    // processor and keeps them in step with the parameters.
    void readValuesFrom (const ValueSlots& slots) noexcept;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return makeEditor != nullptr; }

    const juce::String getName() const override { return "TWK Pelmora"; }
    double getTailLengthSeconds() const override { return 2.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::AudioProcessorValueTreeState parameters;
    PlayState playState;
    Randomiser randomiser { parameters }; // its history and keeps live as long as the instance

private:
    using RawValues = std::array<const std::atomic<float>*, ids::numParameters>;

    static BusesProperties outputLayout (PartBuses partBuses);
    static RawValues findRawValues (juce::AudioProcessorValueTreeState& state);
    ParameterValues currentValues() const noexcept;
    double tempoParameter() const noexcept;
    juce::ValueTree restoredTree (const std::vector<SavedValue>& saved) const;
    void holdRestoredValues (const juce::ValueTree& restored);
    double readHostPosition (double& hostPosition, bool& hostIsPlaying) const;
    PartOutputs activePartOutputs (juce::AudioBuffer<float>& buffer) noexcept;
    void copyToHost (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void publishPeak (const PartOutputs& parts, int numSamples) noexcept;

    EditorFactory makeEditor;
    RawValues raw;
    GrooveEngine engine;
    double sampleRate = 48000.0;
    double previewBeats = 0.0;
    bool previewStarted = false;
    juce::AudioBuffer<float> renderBuffer { 2, 512 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Processor)
};
} // namespace pelmora
