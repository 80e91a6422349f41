#include "JackRecorder.h"

#include <algorithm>

namespace pelmora::test
{
JackRecorder::JackRecorder (double maximumSeconds)
{
    client = jack_client_open ("pelmora-recorder", JackNoStartServer, nullptr);
    if (client == nullptr)
        return;

    const auto frames = (size_t) (maximumSeconds * jack_get_sample_rate (client));
    left.assign (frames, 0.0f);
    right.assign (frames, 0.0f);
    inputs[0] = jack_port_register (client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    inputs[1] = jack_port_register (client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback (client, &JackRecorder::process, this);
    jack_activate (client);
}

JackRecorder::~JackRecorder()
{
    if (client != nullptr)
    {
        jack_deactivate (client);
        jack_client_close (client);
    }
}

double JackRecorder::sampleRate() const
{
    return client != nullptr ? (double) jack_get_sample_rate (client) : 0.0;
}

int JackRecorder::process (jack_nframes_t frames, void* self)
{
    auto& recorder = *static_cast<JackRecorder*> (self);
    if (! recorder.recording.load())
        return 0;

    const int start = recorder.written.load();
    const int n = std::min ((int) frames, (int) recorder.left.size() - start);
    if (n <= 0)
        return 0;

    const auto* l = static_cast<const float*> (jack_port_get_buffer (recorder.inputs[0], frames));
    const auto* r = static_cast<const float*> (jack_port_get_buffer (recorder.inputs[1], frames));
    std::copy (l, l + n, recorder.left.begin() + start);
    std::copy (r, r + n, recorder.right.begin() + start);
    recorder.written.store (start + n);
    return 0;
}

bool JackRecorder::connectFrom (const juce::String& sourceClient, int timeoutMs)
{
    if (client == nullptr)
        return false;

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        const auto pattern = "^" + sourceClient + ":";
        if (const char** ports = jack_get_ports (client, pattern.toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput))
        {
            const bool both = ports[0] != nullptr && ports[1] != nullptr;
            bool connected = both;
            for (int i = 0; both && i < 2; ++i)
                connected = jack_connect (client, ports[i], jack_port_name (inputs[i])) == 0 && connected;
            jack_free (ports);
            if (connected)
            {
                recording.store (true);
                return true;
            }
        }
        juce::Thread::sleep (100);
    }
    return false;
}
} // namespace pelmora::test
