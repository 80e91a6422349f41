#include "ParamSlider.h"

#include "ParameterLookUp.h"

#include "theme/LookAndFeel.h"

#include <cmath>

namespace pelmora::ui
{
namespace
{
constexpr int dragPixelsForFullRange = 220;

juce::String tooltipFor (const juce::String& name)
{
    const juce::String separator = juce::String ("  ") + juce::String::charToString ((juce::juce_wchar) 0x00b7) + "  ";
    return name + separator + "drag, scroll or type a value" + separator + "double-click resets";
}
} // namespace

ParamSlider::ParamSlider (juce::AudioProcessorValueTreeState& parameterState, const juce::String& parameterID)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow),
      parameter (&parameterFor (parameterState, parameterID))
{
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameterState, parameterID, *this);

    setTextBoxIsEditable (true);
    setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()),
                               juce::ModifierKeys::altModifier);
    setWantsKeyboardFocus (true);
    setMouseDragSensitivity (dragPixelsForFullRange);
    setScrollWheelEnabled (true);
    setPopupMenuEnabled (false);
    setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);

    const auto name = parameter->getName (64);
    setTitle (name);
    setTooltip (tooltipFor (name));
}

bool ParamSlider::keyPressed (const juce::KeyPress& key)
{
    const double step = key.getModifiers().isShiftDown() ? 0.001 : 0.01;
    const int code = key.getKeyCode();

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        nudge (step);
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        nudge (-step);
    else if (code == juce::KeyPress::pageUpKey)
        nudge (0.1);
    else if (code == juce::KeyPress::pageDownKey)
        nudge (-0.1);
    else if (code == juce::KeyPress::homeKey)
        setValueAsGesture (getMinimum());
    else if (code == juce::KeyPress::endKey)
        setValueAsGesture (getMaximum());
    else if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        setValueAsGesture (getDoubleClickReturnValue());
    else if (code == juce::KeyPress::returnKey)
    {
        if (getTextBoxPosition() != juce::Slider::NoTextBox && isTextBoxEditable())
            showTextBox();
    }
    else
        return juce::Slider::keyPressed (key);

    return true;
}

void ParamSlider::nudge (double delta)
{
    const double current = getValue();
    const double proportion = juce::jlimit (0.0, 1.0, valueToProportionOfLength (current) + delta);
    double target = proportionOfLengthToValue (proportion);

    // A nudge smaller than the parameter's step would snap back to where it
    // started; it moves by one step instead, so fine adjustment never sticks.
    const double interval = getInterval();
    if (interval > 0.0 && std::abs (legalValue (target) - current) < interval * 0.5 && delta != 0.0)
        target = juce::jlimit (getMinimum(), getMaximum(), current + (delta > 0.0 ? interval : -interval));

    setValueAsGesture (target);
}

double ParamSlider::legalValue (double value) const
{
    return (double) parameter->getNormalisableRange().snapToLegalValue ((float) value);
}

void ParamSlider::setValueAsGesture (double newValue)
{
    // One complete gesture per key, and none when the value would not change.
    const auto legal = juce::jlimit (getMinimum(), getMaximum(), newValue);
    if ((float) legalValue (legal) == (float) getValue())
        return;

    const ScopedDragNotification gesture (*this);
    setValue (legal, juce::sendNotificationSync);
}

void ParamSlider::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();

    // The framework gives a new value box the slider's own tooltip; a box made
    // by the plug-in's look-and-feel keeps its "type a value" hint.
    for (auto* child : getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child); box != nullptr && (bool) box->getProperties()["lcd"])
            box->setTooltip (theme::valueBoxTooltip);
}
} // namespace pelmora::ui
