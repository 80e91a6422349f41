// One picture of the theme and every widget in its main states, for a person to look at.
#include "GuiTestSupport.h"
#include "core/Names.h"
#include "core/ParameterIds.h"
#include "core/Processor.h"
#include "editor/ui/Knob.h"
#include "editor/ui/LedMeter.h"
#include "editor/ui/Selector.h"
#include "editor/ui/Stepper.h"
#include "export/ExportButton.h"
#include "theme/Drawing.h"
#include "theme/LookAndFeel.h"
#include "theme/Palette.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

using namespace pelmora;

namespace
{
struct Backdrop : public juce::Component
{
    std::unique_ptr<juce::Drawable> logo = juce::Drawable::createFromImageData (
        BinaryData::twklogo_svg, (size_t) BinaryData::twklogo_svgSize);

    void paint (juce::Graphics& g) override
    {
        g.fillAll (theme::background);
        theme::drawHeader (g, getWidth(), logo.get(), "Pelmora", "Kicks, stabs & a dancefloor");
        theme::drawPanel (g, { 10.0f, 66.0f, 780.0f, 250.0f }, 8.0f);
        theme::drawSectionLabel (g, "Sound", { 24.0f, 76.0f, 186.0f, 14.0f }, juce::Justification::centredLeft, 9.5f);
        theme::drawSectionLabel (g, "Rhythm", { 24.0f, 124.0f, 186.0f, 14.0f }, juce::Justification::centredLeft, 9.5f);
        theme::drawGroupTitle (g, "Groove", { 420.0f, 72.0f, 300.0f, 18.0f });
        theme::drawPanel (g, { 10.0f, 326.0f, 780.0f, 48.0f }, 8.0f);
        theme::drawSectionLabel (g, "Export", { 26.0f, 341.0f, 60.0f, 18.0f }, juce::Justification::centredLeft, 10.0f);
    }
};
} // namespace

TEST (Gallery, EveryWidgetInItsMainStates)
{
    Processor processor;
    theme::LookAndFeel lnf;
    test::Window window (lnf, 800, 384);
    Backdrop backdrop;
    window.add (backdrop, { 0, 0, 800, 384 });

    Stepper sound (processor.parameters, ids::kickSound, soundNames (0));
    Stepper rhythm (processor.parameters, ids::kickPattern, rhythmNames (0));
    juce::ToggleButton kickOn ("Kick"), clapOff ("Clap");
    kickOn.setToggleState (true, juce::dontSendNotification);
    ui::Knob level (processor.parameters, ids::kickLevel, "Level", theme::accent, false);
    ui::Knob stabs (processor.parameters, ids::stabLevel, "Level", theme::green, false);
    ui::Knob tempo (processor.parameters, ids::bpm, "Tempo", theme::amber, false);
    ui::Knob swing (processor.parameters, ids::swing, "Swing", theme::amber, true);
    tempo.setDim (true);
    ui::LedMeter meter;
    meter.setLevel (1.0f);
    ui::Selector lights (processor.parameters, ids::lights, { "FULL", "CALM" });
    ui::Selector bars (processor.parameters, ids::bars, { "1 BAR", "2 BARS", "4 BARS" });
    lights.horizontal = bars.horizontal = true;
    ExportButton wav ("WAV"), midi ("MIDI");
    wav.getProperties().set ("primary", true);
    midi.getProperties().set ("primary", true);
    midi.setEnabled (false);
    juce::TextButton play ("PLAY"), loop ("LOOP"), kick ("KICK");
    play.getProperties().set ("primary", true);
    loop.setToggleState (true, juce::dontSendNotification);
    juce::ComboBox combo;
    combo.addItemList ({ "Deep minor", "Classic house" }, 1);
    combo.setSelectedId (1);
    juce::TextEditor typing;
    typing.setText ("124 BPM");

    backdrop.addAndMakeVisible (sound);
    for (auto* c : std::initializer_list<juce::Component*> { &sound, &rhythm, &kickOn, &clapOff, &level, &stabs, &tempo,
                                                             &swing, &meter, &lights, &bars, &wav, &midi, &play, &loop,
                                                             &kick, &combo, &typing })
        backdrop.addAndMakeVisible (c);

    sound.setBounds (24, 92, 186, 28);
    rhythm.setBounds (24, 140, 186, 28);
    kickOn.setBounds (24, 180, 120, 24);
    clapOff.setBounds (24, 210, 120, 24);
    level.setBounds (220, 90, 94, 92);
    stabs.setBounds (320, 90, 94, 92);
    tempo.setBounds (430, 96, 100, 92);
    swing.setBounds (534, 96, 100, 92);
    meter.setBounds (760, 90, 14, 176);
    lights.setBounds (440, 200, 140, 32);
    play.setBounds (590, 200, 130, 32);
    combo.setBounds (220, 200, 180, 28);
    typing.setBounds (220, 240, 180, 28);
    bars.setBounds (100, 335, 230, 30);
    loop.setBounds (380, 335, 60, 30);
    kick.setBounds (442, 335, 60, 30);
    wav.setBounds (520, 335, 60, 30);
    midi.setBounds (584, 335, 60, 30);
    window.sendLookAndFeelChange();

    auto image = test::render (window);
    test::savePng (image, "gallery");

    // a few anchors: the header band, the panel, the full-scale meter's top amber segment
    EXPECT_TRUE (test::near (image.getPixelAt (700, 20), theme::header, 0));
    EXPECT_TRUE (test::near (image.getPixelAt (200, 300), theme::panel, 0));
    EXPECT_TRUE (test::near (image.getPixelAt (767, 90 + 3 + 170 - (int) (12.5f * 170.0f / 14.0f)), theme::amber, 2));
}
