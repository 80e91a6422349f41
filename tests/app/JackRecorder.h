#pragma once

#include <juce_core/juce_core.h>

#include <jack/jack.h>

#include <atomic>
#include <vector>

namespace pelmora::test
{
// A JACK client with two inputs that records what reaches them into memory, from
// the moment it is connected, for as long as its buffer lasts.
class JackRecorder
{
public:
    JackRecorder (double maximumSeconds);
    ~JackRecorder();

    bool isOpen() const noexcept { return client != nullptr; }
    double sampleRate() const;

    // Connects the outputs of `sourceClient` (its first two audio ports) to the
    // recorder, waiting up to `timeoutMs` for them to appear.
    bool connectFrom (const juce::String& sourceClient, int timeoutMs);

    int recordedFrames() const noexcept { return written.load(); }
    // Frame i of the recording, left plus right.
    float mono (int frame) const noexcept { return left[(size_t) frame] + right[(size_t) frame]; }

private:
    static int process (jack_nframes_t frames, void* self);

    jack_client_t* client = nullptr;
    jack_port_t* inputs[2] {};
    std::vector<float> left, right;
    std::atomic<int> written { 0 };
    std::atomic<bool> recording { false };
};
} // namespace pelmora::test
