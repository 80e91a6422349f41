#pragma once

#include "GrooveSettings.h"
#include "NoteEvent.h"
#include "KickVoice.h"
#include "ClapVoice.h"
#include "HatVoice.h"
#include "StabVoice.h"
#include "BlockReverb.h"
#include "PartOutputs.h"
#include "StabPoolRenderer.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace pelmora
{
// The groove engine: builds the loop from the settings, schedules its notes
// sample-accurately against the caller's clock and synthesises them.
// Real-time safe once prepared: render and setSettings never allocate or lock.
class GrooveEngine
{
public:
    static constexpr int numKickVoices = 2;
    static constexpr int numClapVoices = 4;
    static constexpr int numHatVoices = 8;
    static constexpr int numStabVoices = 32;
    static constexpr int maxPending = 512;

    GrooveEngine() = default;

    void prepare (double newSampleRate, int newMaxBlockSize);
    void reset() noexcept;

    // The instruction set the saw voices are rendered with (the same samples
    // either way); prepare picks the fastest the processor has.
    void setVectorPath (VectorPath path) noexcept { stabRenderer.setVectorPath (path); }
    VectorPath vectorPath() const noexcept { return stabRenderer.vectorPath(); }
    void setSettings (const GrooveSettings& newSettings) noexcept;
    void setMix (const GrooveMix& newMix) noexcept { mix = newMix; }
    // Renders the groove into left and right. The parts (and the space return)
    // with an active bus in parts are written there instead, after their level
    // and the volume but with no limiter, and are left out of the main output.
    void render (float* left, float* right, int numSamples, double positionBeats, double bpm, bool playing,
                 const PartOutputs& parts = {}) noexcept;

    int triggerCount (int part) const noexcept;
    int currentChord() const noexcept { return lastChordSlot; }

    const LoopEvents& builtLoop() const noexcept { return loop; }
    const GrooveSettings& currentSettings() const noexcept { return settings; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getMaxBlockSize() const noexcept { return maxBlockSize; }

    // The notes that started in the last rendered chunk, in the order they started.
    int pendingNoteCount() const noexcept { return pendingCount; }
    const PendingTrigger& pendingNote (int i) const noexcept { return pending[(size_t) i]; }

    // Voice pools, exposed read-only for inspection.
    const KickVoice& kickVoice (int i) const noexcept { return kickVoices[(size_t) i]; }
    const ClapVoice& clapVoice (int i) const noexcept { return clapVoices[(size_t) i]; }
    const HatVoice& hatVoice (int i) const noexcept { return hatVoices[(size_t) i]; }
    const StabVoice& stabVoice (int i) const noexcept { return stabVoices[(size_t) i]; }

private:
    void renderChunk (float* left, float* right, int numSamples, double positionBeats, double bpm, bool playing,
                      const PartOutputs& parts) noexcept;
    void releaseOnStop() noexcept;
    void collectPending (int numSamples, double positionBeats, double samplesPerBeat) noexcept;
    void triggerEvent (const NoteEvent& e, double samplesPerBeat) noexcept;
    void renderPart (int part, int start, int end) noexcept;
    void mixToOutput (float* left, float* right, int numSamples) noexcept;
    void mixToOutputAndParts (float* left, float* right, int numSamples, const PartOutputs& parts) noexcept;
    void mixPartsOfSide (int side, float* out, int numSamples, const PartOutputs& parts) noexcept;
    void updateTargetGains() noexcept;
    void runSpace (float* left, float* right, int numSamples, bool onItsOwnBus) noexcept;
    void applyVolume (float* out, int numSamples, bool limit) const noexcept;

    void startKick (const NoteEvent& e, std::uint32_t seed) noexcept;
    void startClap (const NoteEvent& e, std::uint32_t seed) noexcept;
    void startHat (const NoteEvent& e, std::uint32_t seed) noexcept;
    void startStab (const NoteEvent& e, double samplesPerBeat) noexcept;

    int noteCounts[numParts] {};
    int lastChordSlot = 0;
    double sampleRate = 48000.0;
    int maxBlockSize = 512;
    GrooveSettings settings;
    bool hasSettings = false;
    LoopEvents loop;
    GrooveMix mix;
    std::array<KickVoice, numKickVoices> kickVoices {};
    std::array<ClapVoice, numClapVoices> clapVoices {};
    std::array<HatVoice, numHatVoices> hatVoices {};
    std::array<StabVoice, numStabVoices> stabVoices {};
    StabPoolRenderer stabRenderer;
    juce::AudioBuffer<float> voiceBuffer { 8, 0 };
    juce::AudioBuffer<float> sendBuffer { 2, 0 };
    BlockReverb reverb;
    float currentGains[numParts] { 1.0f, 1.0f, 1.0f, 1.0f };
    float targetGains[numParts] { 1.0f, 1.0f, 1.0f, 1.0f };
    float targetVolume = 1.0f;
    GrooveMix targetsFrom; // the levels the targets were worked out from
    bool targetsValid = false;
    float currentVolumeGain = 1.0f;
    float currentSpace = 0.0f;
    bool wasPlaying = false;
    std::array<PendingTrigger, maxPending> pending {};
    int pendingCount = 0;
};
} // namespace pelmora
