#include "Knob.h"

#include "theme/Drawing.h"
#include "theme/Palette.h"

namespace pelmora::ui
{
namespace
{
constexpr int captionHeight = 16;
} // namespace

Knob::Knob (juce::AudioProcessorValueTreeState& parameterState, const juce::String& parameterID,
            const juce::String& labelText, juce::Colour tint, bool bipolar)
    : slider (parameterState, parameterID), label (labelText)
{
    slider.getProperties().set ("tint", (int) tint.getARGB());
    slider.getProperties().set ("bipolar", bipolar);
    addAndMakeVisible (slider);
}

void Knob::setDim (bool dim)
{
    const auto& current = slider.getProperties()["dim"];
    if (! current.isVoid() && (bool) current == dim)
        return;

    slider.getProperties().set ("dim", dim);
    slider.setColour (juce::Slider::textBoxTextColourId, dim ? theme::textMuted : theme::text);
    slider.repaint();
}

void Knob::resized()
{
    auto r = getLocalBounds();
    r.removeFromTop (juce::jmin (captionHeight, r.getHeight()));
    slider.setBounds (r);
}

void Knob::paint (juce::Graphics& g)
{
    auto strip = getLocalBounds().toFloat();
    strip.setHeight (juce::jmin (15.0f, strip.getHeight()));
    theme::drawSectionLabel (g, label, strip, juce::Justification::centred, 10.5f);
}
} // namespace pelmora::ui
