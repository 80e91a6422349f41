// The widgets as the editor builds and uses them, each in its main states, in one
// picture for a person to look at (<build>/gui-images/gallery.png), and checked
// where their look says something: which part is on, which tint a knob carries,
// a dimmed tempo, the primary buttons, the chosen export part, a full meter.
#include "editor/Editor.h"
#include "GuiTestSupport.h"
#include "processor/Processor.h"
#include "theme/Palette.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace
{
// Pixels of the picture within `tolerance` of the colour on every channel.
int countNear (const juce::Image& image, juce::Colour colour, int tolerance = 24)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 200 && test::near (c, colour, tolerance))
                ++n;
    return n;
}

// The editor's widgets, each rendered alone, laid out in rows on one picture.
class Gallery
{
public:
    void add (const juce::String& name, juce::Component& widget)
    {
        auto image = test::render (widget);
        if (x + image.getWidth() > width)
        {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        pictures.push_back ({ name, image, { x, y } });
        x += image.getWidth() + gap;
        rowHeight = juce::jmax (rowHeight, image.getHeight());
    }

    const juce::Image& operator[] (const juce::String& name) const
    {
        for (const auto& p : pictures)
            if (p.name == name)
                return p.image;
        static const juce::Image none;
        return none;
    }

    juce::Image picture() const
    {
        juce::Image canvas (juce::Image::ARGB, width, y + rowHeight + gap, true);
        juce::Graphics g (canvas);
        g.fillAll (theme::background);
        for (const auto& p : pictures)
            g.drawImageAt (p.image, p.at.x, p.at.y);
        return canvas;
    }

private:
    struct Picture
    {
        juce::String name;
        juce::Image image;
        juce::Point<int> at;
    };

    static constexpr int width = 900, gap = 12;
    std::vector<Picture> pictures;
    int x = gap, y = gap, rowHeight = 0;
};
} // namespace

TEST (Gallery, TheEditorsWidgetsInTheirMainStates)
{
    Processor processor;
    processor.parameters.getParameter (ids::clapOn)->setValueNotifyingHost (0.0f);
    Editor editor (processor, juce::File());
    editor.setVisible (true);

    // A host that reports its tempo dims the Tempo knob; a full-scale block fills the meter.
    processor.playState.hostBpm.store (128.0);
    processor.playState.peakLevel.store (1.0f);
    editor.timerCallback();
    editor.stopTimer(); // the pictures show this moment
    test::pumpMessages (100);

    Gallery gallery;
    gallery.add ("kick on", editor.partToggles[0]);
    gallery.add ("clap off", editor.partToggles[1]);
    gallery.add ("sound", *editor.soundSteppers[0]);
    gallery.add ("rhythm", *editor.rhythmSteppers[0]);
    gallery.add ("kick level", *editor.levelKnobs[0]);
    gallery.add ("stabs level", *editor.levelKnobs[3]);
    gallery.add ("tempo dimmed", editor.tempoKnob);
    gallery.add ("swing", editor.swingKnob);
    gallery.add ("space", editor.spaceKnob);
    gallery.add ("volume", editor.volumeKnob);
    gallery.add ("meter", editor.meter);
    gallery.add ("chords", editor.chordsStepper);
    gallery.add ("key", editor.keyStepper);
    gallery.add ("lights", editor.lightsSelector);
    gallery.add ("bars", editor.barsSelector);
    gallery.add ("random", editor.randomButton);
    gallery.add ("play", editor.playButton);
    gallery.add ("loop chosen", editor.exportPartButtons[0]);
    gallery.add ("kick not chosen", editor.exportPartButtons[1]);
    gallery.add ("wav", editor.wavButton);
    gallery.add ("midi", editor.midiButton);
    gallery.add ("show folder", editor.showFolderButton);
    test::savePng (gallery.picture(), "gallery");

    // A part that is on lights its switch in the accent; one that is off does not.
    EXPECT_GT (countNear (gallery["kick on"], theme::accent), 20);
    EXPECT_EQ (countNear (gallery["clap off"], theme::accent), 0);

    // The Stabs level is green, the other levels carry the accent.
    EXPECT_GT (countNear (gallery["stabs level"], theme::green), 20);
    EXPECT_EQ (countNear (gallery["stabs level"], theme::accent), 0);
    EXPECT_GT (countNear (gallery["kick level"], theme::accent), 20);

    // Tempo, dimmed while the host gives the tempo, loses the amber of its pointer;
    // Swing keeps its amber.
    editor.tempoKnob.setDim (false);
    const auto tempoLit = test::render (editor.tempoKnob);
    EXPECT_GT (countNear (tempoLit, theme::amber), countNear (gallery["tempo dimmed"], theme::amber));
    EXPECT_GT (countNear (gallery["swing"], theme::amber), 20);

    // PLAY, WAV and MIDI are primary: filled with the accent's gradient.
    for (const char* name : { "play", "wav", "midi" })
        EXPECT_GT (countNear (gallery[name], theme::accent, 60), gallery[name].getWidth() * 4) << name;
    EXPECT_LT (countNear (gallery["random"], theme::accent, 60), 10);

    // The chosen export part is outlined in the accent, the others are not.
    EXPECT_GT (countNear (gallery["loop chosen"], theme::accent, 60), 20);
    EXPECT_EQ (countNear (gallery["kick not chosen"], theme::accent, 60), 0);

    // A full-scale block lights the meter up to its amber segments; red is kept for overs.
    EXPECT_GT (countNear (gallery["meter"], theme::amber, 20), 20);
    EXPECT_EQ (countNear (gallery["meter"], theme::red, 20), 0);
}
