#include "AudioOutputNotice.h"

#include "theme/Fonts.h"
#include "theme/Palette.h"

namespace pelmora::ui
{
namespace
{
constexpr int checksPerSecond = 4;
constexpr int stillChecksBeforeNotice = 4; // a second without a block
} // namespace

AudioOutputNotice::AudioOutputNotice (const std::atomic<std::uint32_t>& blocksRendered)
    : blocks (blocksRendered), lastCount (blocksRendered.load())
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    startTimerHz (checksPerSecond);
}

void AudioOutputNotice::timerCallback()
{
    const auto count = blocks.load();
    stillTicks = count == lastCount ? stillTicks + 1 : 0;
    lastCount = count;
    setVisible (stillTicks >= stillChecksBeforeNotice);
}

void AudioOutputNotice::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (theme::red.withAlpha (0.14f));
    g.fillRoundedRectangle (bounds, bounds.getHeight() / 2.0f);
    g.setColour (theme::red);
    g.drawRoundedRectangle (bounds, bounds.getHeight() / 2.0f, 1.0f);
    g.setFont (theme::captionFont (11.0f));
    g.drawText (juce::String::fromUTF8 (text), getLocalBounds(), juce::Justification::centred);
}
} // namespace pelmora::ui
