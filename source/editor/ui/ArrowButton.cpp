#include "ArrowButton.h"

#include "theme/Drawing.h"
#include "theme/Palette.h"

namespace pelmora::ui
{
namespace
{
constexpr float arrowSize = 14.0f;
} // namespace

ArrowButton::ArrowButton (const juce::String& name, Direction d) : juce::Button (name), direction (d)
{
    setTitle (name);
}

juce::Colour ArrowButton::arrowColour() const
{
    return isEnabled() ? theme::textDim : theme::textMuted.withAlpha (0.45f);
}

void ArrowButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    getLookAndFeel().drawButtonBackground (g, *this, findColour (juce::TextButton::buttonColourId), highlighted, down);

    const auto icon = getLocalBounds().toFloat().withSizeKeepingCentre (arrowSize, arrowSize);
    theme::drawHistoryArrow (g, icon, direction == Direction::back, arrowColour());
}
} // namespace pelmora::ui
