#include "GrooveEngine.h"

#include "LoopBuilder.h"
#include "VectorLanes.h"
#include "VoiceSeed.h"

#include <algorithm>
#include <cmath>

namespace pelmora
{
namespace
{
constexpr double windowEpsilon = 1e-7;
constexpr float partFloorDb = -60.0f;
constexpr float volumeFloorDb = -100.0f;
constexpr float spaceThreshold = 0.001f;
constexpr float spaceReturnScale = 0.45f;
constexpr float clapSend = 0.7f;
constexpr float limiterKnee = 0.9f;
constexpr float limiterRange = 0.1f;

// The first inactive voice, else the one that has sounded longest (the first of equals).
template <typename Pool>
auto& freeOrOldest (Pool& voices) noexcept
{
    size_t chosen = 0;
    for (size_t i = 0; i < voices.size(); ++i)
    {
        if (! voices[i].active)
            return voices[i];
        if (voices[i].age > voices[chosen].age)
            chosen = i;
    }
    return voices[chosen];
}

// The space effect's fixed settings: a fully wet room, the dry signal stays in the mix.
BlockReverb::Parameters spaceParameters() noexcept
{
    BlockReverb::Parameters parameters;
    parameters.roomSize = 0.62f;
    parameters.damping = 0.45f;
    parameters.wetLevel = 1.0f;
    parameters.dryLevel = 0.0f;
    parameters.width = 1.0f;
    parameters.freezeMode = 0.0f;
    return parameters;
}

float softLimit (float y) noexcept
{
    const float magnitude = std::abs (y);
    if (magnitude <= limiterKnee)
        return y;
    const float limited = limiterKnee + limiterRange * std::tanh ((magnitude - limiterKnee) / limiterRange);
    return y < 0.0f ? -limited : limited;
}

// out[i] = softLimit (out[i] * gain), four samples at a time where none of
// them reaches the knee (the limiter passes them unchanged).
void limitWithGain (float* out, int numSamples, float gain) noexcept
{
    const FloatLanes g (gain), knee (limiterKnee);
    int i = 0;
    for (; i + (int) FloatLanes::size <= numSamples; i += (int) FloatLanes::size)
    {
        const auto y = FloatLanes::load_unaligned (out + i) * g;
        if (xsimd::all (xsimd::abs (y) <= knee))
        {
            y.store_unaligned (out + i);
            continue;
        }
        for (int k = i; k < i + (int) FloatLanes::size; ++k)
            out[k] = softLimit (out[k] * gain);
    }
    for (; i < numSamples; ++i)
        out[i] = softLimit (out[i] * gain);
}
} // namespace

void GrooveEngine::prepare (double newSampleRate, int newMaxBlockSize)
{
    sampleRate = newSampleRate;
    maxBlockSize = std::max (64, newMaxBlockSize);

    if (voiceBuffer.getNumChannels() != 8 || voiceBuffer.getNumSamples() != maxBlockSize)
        voiceBuffer.setSize (8, maxBlockSize);
    if (sendBuffer.getNumChannels() != 2 || sendBuffer.getNumSamples() != maxBlockSize)
        sendBuffer.setSize (2, maxBlockSize);
    voiceBuffer.clear();
    sendBuffer.clear();

    // The reverb smooths its gains towards new settings; giving it the fixed
    // settings before the sample rate (which snaps the smoothing to them) keeps a
    // fresh engine from ramping in from the reverb's own defaults.
    reverb.setParameters (spaceParameters());
    reverb.setSampleRate (sampleRate);

    for (auto& v : kickVoices) v.sampleRate = sampleRate;
    for (auto& v : clapVoices) v.sampleRate = sampleRate;
    for (auto& v : hatVoices) v.sampleRate = sampleRate;
    for (auto& v : stabVoices) v.sampleRate = sampleRate;
    stabRenderer.setVectorPath (fastestVectorPath());

    reset();
}

void GrooveEngine::reset() noexcept
{
    for (auto& v : kickVoices) v.active = false;
    for (auto& v : clapVoices) v.active = false;
    for (auto& v : hatVoices) v.active = false;
    for (auto& v : stabVoices) v.active = false;

    reverb.reset();
    lastChordSlot = 0;
    wasPlaying = false;
    std::fill (std::begin (noteCounts), std::end (noteCounts), 0);

    for (size_t k = 0; k < (size_t) numParts; ++k)
        currentGains[k] = juce::Decibels::decibelsToGain (mix.levelDb[k], partFloorDb);
    currentVolumeGain = juce::Decibels::decibelsToGain (mix.volumeDb, volumeFloorDb);
    currentSpace = mix.space;
}

void GrooveEngine::setSettings (const GrooveSettings& newSettings) noexcept
{
    if (hasSettings && newSettings == settings)
        return;

    settings = newSettings;
    hasSettings = true;
    buildLoop (settings, loop);
}

int GrooveEngine::triggerCount (int part) const noexcept
{
    return noteCounts[std::clamp (part, 0, 3)];
}

void GrooveEngine::render (float* left, float* right, int numSamples, double positionBeats, double bpm, bool playing,
                           const PartOutputs& parts) noexcept
{
    if (numSamples <= 0)
        return;

    for (int done = 0; done < numSamples; done += maxBlockSize)
    {
        const int chunk = std::min (maxBlockSize, numSamples - done);
        const double chunkPosition = positionBeats + done * bpm / 60.0 / sampleRate;
        renderChunk (left + done, right + done, chunk, chunkPosition, bpm, playing, parts.advancedBy (done));
    }
}

void GrooveEngine::renderChunk (float* left, float* right, int numSamples, double positionBeats, double bpm, bool playing,
                                const PartOutputs& parts) noexcept
{
    if (! hasSettings)
    {
        hasSettings = true;
        buildLoop (settings, loop);
    }

    voiceBuffer.clear (0, numSamples);

    const double samplesPerBeat = sampleRate * 60.0 / std::clamp (bpm, 20.0, 400.0);

    pendingCount = 0;
    if (wasPlaying && ! playing)
    {
        releaseOnStop();
        wasPlaying = false;
    }
    else
    {
        wasPlaying = playing;
        if (playing && loop.count > 0)
            collectPending (numSamples, positionBeats, samplesPerBeat);
    }

    // Each part's voices hear only that part's notes, so each part is rendered
    // in runs that end only where one of its own notes starts.
    int renderedTo[numParts] {};
    for (int i = 0; i < pendingCount; ++i)
    {
        const auto& trigger = pending[(size_t) i];
        const auto& e = loop.events[(size_t) trigger.eventIndex];
        if (e.part < 4)
        {
            renderPart (e.part, renderedTo[e.part], trigger.offset);
            renderedTo[e.part] = std::max (renderedTo[e.part], trigger.offset);
        }
        triggerEvent (e, samplesPerBeat);
    }
    for (int part = 0; part < numParts; ++part)
        renderPart (part, renderedTo[part], numSamples);

    if (parts.anyActive())
        mixToOutputAndParts (left, right, numSamples, parts);
    else
        mixToOutput (left, right, numSamples);
}

void GrooveEngine::releaseOnStop() noexcept
{
    for (auto& v : stabVoices)
        if (v.active && v.releaseAt < 0)
            v.release();

    for (auto& v : hatVoices)
        if (v.active && v.fadeLeft < 0)
            v.startFade();
}

void GrooveEngine::collectPending (int numSamples, double positionBeats, double samplesPerBeat) noexcept
{
    const double loopLength = loop.lengthBeats;
    const double windowStart = positionBeats - windowEpsilon;
    const double windowEnd = numSamples / samplesPerBeat + positionBeats;

    if (! (std::isfinite (windowStart) && std::isfinite (windowEnd)) || loopLength <= 0.0)
        return;

    // A block spans only a few passes of the loop; the bound keeps a position so
    // large that adding one loop length no longer changes it from spinning forever.
    const int maxPasses = 2 + (int) std::min (1024.0, std::ceil ((windowEnd - windowStart) / loopLength));
    double pass = std::floor (windowStart / loopLength);

    for (int passes = 0; pass * loopLength < windowEnd && passes < maxPasses; ++passes, pass += 1.0)
    {
        // The events are in ascending order: skip those before the window at once.
        const double passStart = pass * loopLength;
        const auto* events = loop.events.data();
        const auto* first = std::partition_point (events, events + loop.count, [&] (const NoteEvent& e) {
            return windowStart > passStart + e.startBeat;
        });
        for (int i = (int) (first - events); i < loop.count; ++i)
        {
            const double t = passStart + loop.events[(size_t) i].startBeat;
            if (t >= windowEnd - windowEpsilon)
                break;

            const auto offset = std::clamp ((long long) std::llround ((t - positionBeats) * samplesPerBeat),
                                            0LL, (long long) numSamples - 1);
            if (pendingCount < maxPending)
                pending[(size_t) pendingCount++] = { (int) offset, i };
        }
    }
}

void GrooveEngine::triggerEvent (const NoteEvent& e, double samplesPerBeat) noexcept
{
    const auto seed = voiceSeed (e.part, e.index);

    switch (e.part)
    {
        case 0: startKick (e, seed); break;
        case 1: startClap (e, seed); break;
        case 2: startHat (e, seed); break;
        case 3:
            startStab (e, samplesPerBeat);
            lastChordSlot = (((int) std::floor (e.startBeat / 4.0) % 4) + 4) % 4;
            break;
        default: return;
    }

    ++noteCounts[e.part];
}

void GrooveEngine::startKick (const NoteEvent& e, std::uint32_t seed) noexcept
{
    // The kick that is sounding fades over 4 ms instead of being cut.
    for (auto& v : kickVoices)
        if (v.active && v.fadeLeft < 0)
            v.startFade();

    auto* voice = &kickVoices[0];
    for (auto& v : kickVoices)
    {
        if (! v.active)
        {
            voice = &v;
            break;
        }
    }

    voice->start (e.velocity, settings.sound[0], seed);
}

void GrooveEngine::startClap (const NoteEvent& e, std::uint32_t seed) noexcept
{
    freeOrOldest (clapVoices).start (e.velocity, settings.sound[1], e.index, seed);
}

void GrooveEngine::startHat (const NoteEvent& e, std::uint32_t seed) noexcept
{
    // Any new hat chokes an open hat that is still ringing.
    for (auto& v : hatVoices)
        if (v.open && v.active && v.fadeLeft < 0)
            v.startFade();

    freeOrOldest (hatVoices).start (e.velocity, e.note, settings.sound[2], seed);
}

void GrooveEngine::startStab (const NoteEvent& e, double samplesPerBeat) noexcept
{
    freeOrOldest (stabVoices).start (e.velocity, e.note, e.lengthBeats, settings.sound[3], samplesPerBeat);
}

void GrooveEngine::renderPart (int part, int start, int end) noexcept
{
    if (end <= start)
        return;

    const int n = end - start;
    float* left = voiceBuffer.getWritePointer (2 * part, start);
    float* right = voiceBuffer.getWritePointer (2 * part + 1, start);

    auto renderPool = [&] (auto& voices) {
        for (auto& v : voices)
            if (v.active)
                v.render (left, right, n);
    };

    switch (part)
    {
        case 0: renderPool (kickVoices); break;
        case 1: renderPool (clapVoices); break;
        case 2: renderPool (hatVoices); break;
        default: stabRenderer.render (stabVoices.data(), numStabVoices, left, right, n); break;
    }
}

// The gains of the mix's levels, worked out again only when they change.
void GrooveEngine::updateTargetGains() noexcept
{
    if (targetsValid && mix.levelDb == targetsFrom.levelDb && mix.volumeDb == targetsFrom.volumeDb)
        return;

    for (size_t k = 0; k < (size_t) numParts; ++k)
        targetGains[k] = juce::Decibels::decibelsToGain (mix.levelDb[k], partFloorDb);
    targetVolume = juce::Decibels::decibelsToGain (mix.volumeDb, volumeFloorDb);
    targetsFrom = mix;
    targetsValid = true;
}

void GrooveEngine::mixToOutput (float* left, float* right, int numSamples) noexcept
{
    updateTargetGains();
    const float* targets = targetGains;

    const auto n = (float) numSamples;
    float* outputs[2] = { left, right };
    const bool gainsSteady = std::equal (targets, targets + 4, std::begin (currentGains));

    for (int side = 0; side < 2; ++side)
    {
        const float* kick = voiceBuffer.getReadPointer (0 + side);
        const float* clap = voiceBuffer.getReadPointer (2 + side);
        const float* hats = voiceBuffer.getReadPointer (4 + side);
        const float* stab = voiceBuffer.getReadPointer (6 + side);
        float* send = sendBuffer.getWritePointer (side);
        float* out = outputs[side];

        if (gainsSteady)
        {
            // Without a change the ramp g + (G - g) * r is g itself.
            const float a0 = currentGains[0], a1 = currentGains[1], a2 = currentGains[2], a3 = currentGains[3];
            for (int i = 0; i < numSamples; ++i)
            {
                send[i] = clapSend * a1 * clap[i] + a3 * stab[i];
                out[i] = a0 * kick[i] + a1 * clap[i] + a2 * hats[i] + a3 * stab[i];
            }
            continue;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            const float r = (float) (i + 1) / n;
            float a[numParts];
            for (size_t k = 0; k < (size_t) numParts; ++k)
                a[k] = currentGains[k] + (targets[k] - currentGains[k]) * r;

            send[i] = clapSend * a[1] * clap[i] + a[3] * stab[i];
            out[i] = a[0] * kick[i] + a[1] * clap[i] + a[2] * hats[i] + a[3] * stab[i];
        }
    }

    std::copy (targets, targets + 4, std::begin (currentGains));

    runSpace (left, right, numSamples, false);

    applyVolume (left, numSamples, true);
    applyVolume (right, numSamples, true);
    currentVolumeGain = targetVolume;
}

// The mix with some parts (or the space return) on buses of their own: each is
// worked out exactly as in the main mix and written to its bus instead.
void GrooveEngine::mixToOutputAndParts (float* left, float* right, int numSamples, const PartOutputs& parts) noexcept
{
    updateTargetGains();

    mixPartsOfSide (0, left, numSamples, parts);
    mixPartsOfSide (1, right, numSamples, parts);
    std::copy (targetGains, targetGains + 4, std::begin (currentGains));

    const bool spaceOnItsOwn = parts.isActive (spaceBus);
    runSpace (spaceOnItsOwn ? parts.left[spaceBus] : left, spaceOnItsOwn ? parts.right[spaceBus] : right, numSamples,
              spaceOnItsOwn);

    applyVolume (left, numSamples, true);
    applyVolume (right, numSamples, true);
    for (int bus = 0; bus < numPartBuses; ++bus)
    {
        if (parts.isActive (bus))
        {
            applyVolume (parts.left[(size_t) bus], numSamples, false);
            applyVolume (parts.right[(size_t) bus], numSamples, false);
        }
    }
    currentVolumeGain = targetVolume;
}

// One side of the part mix and the send: a part with a bus of its own adds
// nothing to out (its gain there is 0) and is written to its bus, before the volume.
void GrooveEngine::mixPartsOfSide (int side, float* out, int numSamples, const PartOutputs& parts) noexcept
{
    const float* voices[numParts] = { voiceBuffer.getReadPointer (0 + side), voiceBuffer.getReadPointer (2 + side),
                                      voiceBuffer.getReadPointer (4 + side), voiceBuffer.getReadPointer (6 + side) };
    const float *kick = voices[0], *clap = voices[1], *hats = voices[2], *stab = voices[3];
    float* send = sendBuffer.getWritePointer (side);
    const auto& busSide = side == 0 ? parts.left : parts.right;
    bool routed[numParts];
    for (int k = 0; k < numParts; ++k)
        routed[k] = parts.isActive (k);

    const auto n = (float) numSamples;
    const bool gainsSteady = std::equal (targetGains, targetGains + 4, std::begin (currentGains));

    if (gainsSteady)
    {
        const float a0 = currentGains[0], a1 = currentGains[1], a2 = currentGains[2], a3 = currentGains[3];
        const float m0 = routed[0] ? 0.0f : a0, m1 = routed[1] ? 0.0f : a1;
        const float m2 = routed[2] ? 0.0f : a2, m3 = routed[3] ? 0.0f : a3;
        for (int i = 0; i < numSamples; ++i)
        {
            send[i] = clapSend * a1 * clap[i] + a3 * stab[i];
            out[i] = m0 * kick[i] + m1 * clap[i] + m2 * hats[i] + m3 * stab[i];
        }
        for (int k = 0; k < numParts; ++k)
        {
            if (! routed[k])
                continue;
            const float a = currentGains[k];
            float* bus = busSide[(size_t) k];
            for (int i = 0; i < numSamples; ++i)
                bus[i] = a * voices[k][i];
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float r = (float) (i + 1) / n;
        float a[numParts], m[numParts];
        for (size_t k = 0; k < (size_t) numParts; ++k)
        {
            a[k] = currentGains[k] + (targetGains[k] - currentGains[k]) * r;
            m[k] = routed[k] ? 0.0f : a[k];
        }

        send[i] = clapSend * a[1] * clap[i] + a[3] * stab[i];
        out[i] = m[0] * kick[i] + m[1] * clap[i] + m[2] * hats[i] + m[3] * stab[i];
    }
    for (int k = 0; k < numParts; ++k)
    {
        if (! routed[k])
            continue;
        float* bus = busSide[(size_t) k];
        for (int i = 0; i < numSamples; ++i)
        {
            const float r = (float) (i + 1) / n;
            bus[i] = (currentGains[k] + (targetGains[k] - currentGains[k]) * r) * voices[k][i];
        }
    }
}

// out *= the volume, ramped from the last block's; the main output is then limited.
void GrooveEngine::applyVolume (float* out, int numSamples, bool limit) const noexcept
{
    if (targetVolume == currentVolumeGain)
    {
        if (limit)
            limitWithGain (out, numSamples, currentVolumeGain);
        else
            juce::FloatVectorOperations::multiply (out, currentVolumeGain, numSamples);
        return;
    }

    const auto n = (float) numSamples;
    for (int i = 0; i < numSamples; ++i)
    {
        const float r = (float) (i + 1) / n;
        const float y = out[i] * (currentVolumeGain + (targetVolume - currentVolumeGain) * r);
        out[i] = limit ? softLimit (y) : y;
    }
}

// Runs the space effect on the send and adds its return to left and right, or
// writes it there when the return has a bus of its own.
void GrooveEngine::runSpace (float* left, float* right, int numSamples, bool onItsOwnBus) noexcept
{
    const float target = mix.space;
    const float start = currentSpace;
    currentSpace = target;

    if (! (start > spaceThreshold || target > spaceThreshold))
    {
        // The reverb keeps its tail for when the space comes back.
        if (onItsOwnBus)
        {
            juce::FloatVectorOperations::clear (left, numSamples);
            juce::FloatVectorOperations::clear (right, numSamples);
        }
        return;
    }

    reverb.setParameters (spaceParameters());

    float* wetLeft = sendBuffer.getWritePointer (0);
    float* wetRight = sendBuffer.getWritePointer (1);
    reverb.processStereo (wetLeft, wetRight, numSamples);

    const auto n = (float) numSamples;
    if (onItsOwnBus)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float amount = start + (target - start) * ((float) (i + 1) / n);
            left[i] = wetLeft[i] * amount * spaceReturnScale;
            right[i] = wetRight[i] * amount * spaceReturnScale;
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float amount = start + (target - start) * ((float) (i + 1) / n);
        left[i] += wetLeft[i] * amount * spaceReturnScale;
        right[i] += wetRight[i] * amount * spaceReturnScale;
    }
}
} // namespace pelmora
