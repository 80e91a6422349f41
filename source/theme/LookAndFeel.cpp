#include "LookAndFeel.h"

#include "Drawing.h"
#include "Fonts.h"
#include "Palette.h"

#include <cmath>
#include <utility>

namespace pelmora::theme
{
namespace
{
juce::Rectangle<float> localBoundsInsetByHalfPixel (const juce::Component& component)
{
    return insetByHalfPixel (component.getLocalBounds().toFloat());
}

// A control's surface: its fill, a wash of its tint while it is on, and its
// outline (in the tint while on).
struct Surface
{
    float washAlpha;    // of the tint over the fill while on
    float outlineAlpha; // of the tint in the outline while on
};

void drawSurface (juce::Graphics& g, juce::Rectangle<float> b, float corner, juce::Colour fill, juce::Colour tint,
                  bool on, Surface surface)
{
    g.setColour (fill);
    g.fillRoundedRectangle (b, corner);

    auto outlineColour = outline;
    if (on)
    {
        g.setColour (tint.withAlpha (surface.washAlpha));
        g.fillRoundedRectangle (b, corner);
        outlineColour = tint.withAlpha (surface.outlineAlpha);
    }

    g.setColour (outlineColour);
    g.drawRoundedRectangle (b, corner, 1.0f);
}

juce::Font tooltipFont()
{
    return font (12.5f, false);
}
} // namespace

LookAndFeel::LookAndFeel()
{
    setPaletteColours();
    setDefaultSansSerifTypeface (fonts().interRegular);

    // The framework resolves a font that names the default sans-serif face
    // through its default look-and-feel, not the component's, so that one is
    // given the same face: plain default fonts in this plug-in's windows (labels,
    // framework-built menus and dialogs) then draw in Inter as well.
    if (auto& frameworkDefault = juce::LookAndFeel::getDefaultLookAndFeel(); &frameworkDefault != this)
        frameworkDefault.setDefaultSansSerifTypeface (fonts().interRegular);
}

void LookAndFeel::setPaletteColours()
{
    const std::pair<int, juce::Colour> table[] = {
        { juce::ResizableWindow::backgroundColourId, background },
        { juce::Label::textColourId, text },
        { juce::Slider::textBoxTextColourId, text },
        { juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack },
        { juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack },
        { juce::Slider::textBoxHighlightColourId, blue.withAlpha (0.4f) },
        { juce::TextEditor::textColourId, text },
        { juce::TextEditor::backgroundColourId, raised },
        { juce::TextEditor::highlightColourId, accent.withAlpha (0.4f) },
        { juce::TextEditor::focusedOutlineColourId, accent },
        { juce::CaretComponent::caretColourId, accent },
        { juce::ComboBox::backgroundColourId, raised },
        { juce::ComboBox::textColourId, text },
        { juce::ComboBox::outlineColourId, outline },
        { juce::ComboBox::arrowColourId, textDim },
        { juce::PopupMenu::backgroundColourId, panel },
        { juce::PopupMenu::textColourId, text },
        { juce::PopupMenu::headerTextColourId, textMuted },
        { juce::PopupMenu::highlightedBackgroundColourId, raised.brighter (0.15f) },
        { juce::PopupMenu::highlightedTextColourId, juce::Colours::white },
        { juce::TextButton::textColourOffId, text },
        { juce::TextButton::textColourOnId, juce::Colours::white },
        { juce::TooltipWindow::backgroundColourId, raised },
        { juce::TooltipWindow::textColourId, text },
        { juce::TooltipWindow::outlineColourId, outline },
        { juce::ListBox::backgroundColourId, juce::Colours::transparentBlack },
        { juce::ScrollBar::thumbColourId, raised },
        { juce::AlertWindow::backgroundColourId, panel },
        { juce::AlertWindow::textColourId, text },
        { juce::AlertWindow::outlineColourId, outline },
    };

    for (auto& [id, colour] : table)
        setColour (id, colour);
}

//==============================================================================
void LookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                 bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                 bool isMouseOver, bool)
{
    auto thumb = isScrollbarVertical
        ? juce::Rectangle<int> (x + 2, thumbStartPosition, juce::jmax (width - 4, 0), thumbSize)
        : juce::Rectangle<int> (thumbStartPosition, y + 2, thumbSize, juce::jmax (height - 4, 0));

    g.setColour (isMouseOver ? textMuted : raised.brighter (0.1f));
    g.fillRoundedRectangle (thumb.toFloat(), 2.5f);
}

//==============================================================================
void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool highlighted, bool down)
{
    const auto b = localBoundsInsetByHalfPixel (button);
    const bool on = button.getToggleState();
    const auto tint = tintOf (button, accent);
    const float corner = juce::jmin (0.3f * b.getHeight(), 6.0f);

    if (flagOf (button, "primary"))
    {
        const auto top = tint.brighter (highlighted ? 0.2f : 0.08f);
        const auto bottom = tint.darker (down ? 0.45f : 0.3f);
        g.setGradientFill (juce::ColourGradient (top, b.getX(), b.getY(), bottom, b.getX(), b.getBottom(), false));
        g.fillRoundedRectangle (b, corner);

        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.drawLine (b.getX() + corner, b.getY() + 0.8f, b.getRight() - corner, b.getY() + 0.8f, 1.0f);
    }
    else
    {
        auto fill = raised;
        if (highlighted)
            fill = fill.brighter (0.08f);
        if (down)
            fill = fill.darker (0.1f);

        drawSurface (g, b, corner, fill, tint, on, { 0.2f, 0.75f });
    }

    if (button.hasKeyboardFocus (true))
        drawFocusRing (g, b, corner);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return makeFont (fonts().interSemiBold, juce::jmin (0.46f * static_cast<float> (buttonHeight), 12.5f));
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));

    const bool primary = flagOf (button, "primary");
    if (button.isEnabled())
        g.setColour (button.getToggleState() || primary ? juce::Colours::white : textDim);
    else
        g.setColour (primary ? juce::Colours::white.withAlpha (0.75f) : textMuted);

    g.drawFittedText (button.getButtonText(), 6, 0, juce::jmax (button.getWidth() - 12, 0), button.getHeight(),
                      juce::Justification::centred, 1, 0.85f);
}

void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& toggle, bool highlighted, bool)
{
    const auto b = localBoundsInsetByHalfPixel (toggle);
    const bool on = toggle.getToggleState();
    const auto tint = tintOf (toggle, accent);
    const float pillRadius = b.getHeight() / 2.0f;

    drawSurface (g, b, pillRadius, highlighted ? raised.brighter (0.05f) : raised, tint, on, { 0.16f, 0.7f });

    const juce::Point<float> led (b.getX() + 13.0f, b.getY() + b.getHeight() / 2.0f);
    if (on)
    {
        g.setColour (tint.withAlpha (0.3f));
        g.fillEllipse (juce::Rectangle<float> (12.6f, 12.6f).withCentre (led));
        g.setColour (tint);
    }
    else
    {
        g.setColour (textMuted.withAlpha (0.45f));
    }
    g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (led));

    g.setFont (captionFont (juce::jmin (0.42f * b.getHeight(), 10.5f)));
    g.setColour (on ? text : textDim);
    const juce::Rectangle<int> textArea (juce::roundToInt (b.getX() + 24.0f), juce::roundToInt (b.getY()),
                                         juce::roundToInt (juce::jmax (juce::jmax (b.getWidth() - 24.0f, 0.0f) - 6.0f, 0.0f)),
                                         juce::roundToInt (b.getHeight()));
    g.drawFittedText (toggle.getButtonText().toUpperCase(), textArea, juce::Justification::centredLeft, 1, 0.8f);

    if (flagOf (toggle, "kept"))
        drawKeepMark (g, { b.getRight() - 19.0f, b.getCentreY() - 4.5f, 7.0f, 9.0f });

    if (toggle.hasKeyboardFocus (true))
        drawFocusRing (g, b, pillRadius);
}

//==============================================================================
void LookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (raised);
    g.fillRoundedRectangle (insetByHalfPixel ({ 0.0f, 0.0f, (float) width, (float) height }), 4.0f);
}

void LookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.hasKeyboardFocus (true) ? accent : outline);
    g.drawRoundedRectangle (insetByHalfPixel ({ 0.0f, 0.0f, (float) width, (float) height }), 4.0f, 1.0f);
}

//==============================================================================
void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (raised.brighter (0.1f));
    g.drawRect (0, 0, width, height, 1);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return font (13.5f, false);
}

//==============================================================================
void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                juce::ComboBox& box)
{
    const float w = (float) juce::jmax (width - 1, 0), h = (float) juce::jmax (height - 1, 0);
    const juce::Rectangle<float> area (0.5f, 0.5f, w, h);

    g.setColour (raised);
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (area, 6.0f, 1.0f);

    const float ax = w + 0.5f - 14.0f, ay = h / 2.0f + 0.5f;
    juce::Path arrow;
    arrow.addTriangle (ax - 4.0f, ay - 2.0f, ax + 4.0f, ay - 2.0f, ax, ay + 3.0f);
    g.setColour (textDim);
    g.fillPath (arrow);

    if (box.hasKeyboardFocus (true))
    {
        g.setColour (blue.withAlpha (0.9f));
        g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 6.0f, 1.5f);
    }
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return font (13.5f, true);
}

//==============================================================================
void LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (! flagOf (label, "lcd") || label.isBeingEdited())
    {
        juce::LookAndFeel_V2::drawLabel (g, label);
        return;
    }

    g.setFont (juce::LookAndFeel_V2::getLabelFont (label));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.drawFittedText (label.getText(), 2, 0, juce::jmax (label.getWidth() - 4, 0), label.getHeight(),
                      juce::Justification::centred, 1, 0.9f);
}

//==============================================================================
void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float proportion, float startAngle, float endAngle, juce::Slider& slider)
{
    const juce::Rectangle<float> area ((float) x, (float) y, (float) width, (float) height);
    drawKnob (g, area, proportion, startAngle, endAngle, tintOf (slider, accent),
              slider.isMouseOverOrDragging (false), flagOf (slider, "dim"), flagOf (slider, "bipolar"));

    if (slider.hasKeyboardFocus (true))
    {
        const float side = juce::jmin (area.getWidth(), area.getHeight());
        drawFocusRing (g, { area.getX() + (area.getWidth() - side) / 2.0f, area.getY() + (area.getHeight() - side) / 2.0f, side, side },
                       side / 2.0f);
    }
}

juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (makeFont (fonts().spaceGroteskMedium, 13.0f));
    label->setJustificationType (juce::Justification::centred);

    label->setColour (juce::Label::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::TextEditor::backgroundColourId, raised);
    label->setColour (juce::TextEditor::outlineColourId, accent);
    label->setColour (juce::TextEditor::focusedOutlineColourId, accent);

    label->getProperties().set ("lcd", true);
    label->setTooltip (valueBoxTooltip);
    return label;
}

juce::Slider::SliderLayout LookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const int w = slider.getWidth(), h = slider.getHeight();
    const int boxH = juce::jmin (h, 20), boxW = juce::jmin (w, 90);
    const int d = h - boxH;

    juce::Slider::SliderLayout layout;
    layout.textBoxBounds = { (w - boxW) / 2, h - boxH + (boxH - 20) / 2, boxW, 20 };
    layout.sliderBounds = { 0, 0, w, d - juce::jmin (d, 2) };
    return layout;
}

//==============================================================================
void LookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool)
{
    g.setColour (isMouseOver ? accent : textMuted);
    for (int i = 1; i <= 3; ++i)
        g.drawLine ((float) (w - 3 * i - 1), (float) (h - 1), (float) (w - 1), (float) (h - 3 * i - 1), 1.0f);
}

//==============================================================================
juce::Rectangle<int> LookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                    juce::Rectangle<int> parentArea)
{
    const float tw = tooltipFont().getStringWidthFloat (tipText);
    const int width = juce::jmin ((int) tw + 24, 320);
    const int lines = juce::jmax ((int) std::ceil (tw / 296.0f), 1);
    const int height = 17 * lines + 12;

    const bool rightHalf = screenPos.x > parentArea.getX() + parentArea.getWidth() / 2;
    int x = rightHalf ? screenPos.x - width - 12 : screenPos.x + 18;
    int y = screenPos.y + 18;

    auto constrain = [] (int position, int start, int extent, int size) {
        if (position < start)
            return start;
        return juce::jmin (position, start + juce::jmax (extent - size, 0));
    };
    x = constrain (x, parentArea.getX(), parentArea.getWidth(), width);
    y = constrain (y, parentArea.getY(), parentArea.getHeight(), height);

    return { x, y, juce::jmin (width, parentArea.getWidth()), juce::jmin (height, parentArea.getHeight()) };
}

void LookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& tipText, int width, int height)
{
    g.setColour (raised);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 6.0f);
    g.setColour (outline.brighter (0.2f));
    g.drawRoundedRectangle (insetByHalfPixel ({ 0.0f, 0.0f, (float) width, (float) height }), 6.0f, 1.0f);

    g.setFont (tooltipFont());
    g.setColour (text);
    g.drawFittedText (tipText, 10, 5, juce::jmax (width - 20, 0), juce::jmax (height - 10, 0),
                      juce::Justification::centredLeft, 4, 0.0f);
}
} // namespace pelmora::theme
