#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>

namespace pelmora::ui
{
// Says in the window that no audio is coming out: shown while the count of blocks
// the audio device has asked for stands still (no device, or one that stopped),
// hidden as soon as it moves. The standalone app shows it; in a host the host's
// device always runs.
class AudioOutputNotice : public juce::Component,
                          private juce::Timer
{
public:
    explicit AudioOutputNotice (const std::atomic<std::uint32_t>& blocksRendered);

    void paint (juce::Graphics& g) override;

    static constexpr const char* text = "NO AUDIO OUTPUT  \xc2\xb7  CHOOSE A DEVICE UNDER OPTIONS";

private:
    void timerCallback() override;

    const std::atomic<std::uint32_t>& blocks;
    std::uint32_t lastCount = 0;
    int stillTicks = 0;
};
} // namespace pelmora::ui
