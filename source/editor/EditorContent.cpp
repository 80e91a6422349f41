#include "Editor.h"
#include "EditorLayout.h"
#include "vocabulary/ParameterIds.h"

#include "theme/Drawing.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"

namespace pelmora
{
namespace
{
void drawDivider (juce::Graphics& g, float x)
{
    const float top = 464.0f;
    const float bottom = (float) (layout::controlsPanel.getBottom() - 12);
    g.setColour (theme::outline);
    g.drawLine (x, top, x, bottom, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.drawLine (x + 1.0f, top, x + 1.0f, bottom, 1.0f);
}

void drawCaption (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height, float textHeight)
{
    theme::drawSectionLabel (g, text, juce::Rectangle<int> (x, y, width, height).toFloat(),
                             juce::Justification::centredLeft, textHeight);
}

constexpr float chordsCaptionHeight = 9.5f;

void drawChordsCaption (juce::Graphics& g, bool kept)
{
    const auto area = layout::chordsCaption;
    drawCaption (g, "Chords", area.getX(), area.getY(), area.getWidth(), area.getHeight(), chordsCaptionHeight);
    if (! kept)
        return;

    // The mark follows the caption's text.
    const float textWidth = theme::captionFont (chordsCaptionHeight).getStringWidthFloat ("CHORDS");
    theme::drawKeepMark (g, { (float) area.getX() + textWidth + 5.0f, (float) area.getCentreY() - 4.5f, 7.0f, 9.0f });
}
} // namespace

void Editor::Content::paint (juce::Graphics& g)
{
    using namespace layout;

    g.fillAll (theme::background);

    theme::drawHeader (g, getWidth(), owner.logo.get(), "Pelmora", "Kicks, stabs & a dancefloor");

    for (const auto& panel : { stagePanel, controlsPanel, barPanel })
        theme::drawPanel (g, panel.toFloat(), 8.0f);

    for (size_t i = 0; i < columnX.size(); ++i)
    {
        const int x = columnX[i];
        const int width = columnWidth[i];

        if (i >= 1)
            drawDivider (g, (float) x - 4.5f);

        if (i <= 3)
        {
            drawCaption (g, "Sound", x, 488, width, 14, 9.5f);
            drawCaption (g, "Rhythm", x, 536, width, 14, 9.5f);
        }

        if (i == ids::stabsPart)
        {
            drawChordsCaption (g, owner.processor.randomiser.isKept (RandomKeeps::chords));
            drawCaption (g, "Key (minor)", 606, 630, 150, 14, 9.5f);
        }

        if (i == 4)
            theme::drawGroupTitle (g, "Groove", { 868.0f, 462.0f, 228.0f, 18.0f });
    }

    const int captionY = barPanel.getY() + 15;
    drawCaption (g, "Loop", 26, captionY, 50, 18, 10.0f);
    drawCaption (g, "Export", 318, captionY, 60, 18, 10.0f);

    g.setFont (theme::font (11.5f));
    g.setColour (theme::textDim);
    g.drawFittedText (owner.statusText, statusArea, juce::Justification::centredLeft, 2, 0.85f);
}

void Editor::Content::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        return;
    if (layout::chordsCaption.contains (e.getPosition()))
        owner.showKeepMenu (RandomKeeps::chords);
    else if (e.y < layout::headerHeight)
        owner.showZoomMenu (e.getScreenPosition());
}
} // namespace pelmora
