// The window's size, where every control sits, its texts and tooltips, and how
// each control is bound to its parameter.
#include "EditorFixture.h"

#include "core/Names.h"
#include "vocabulary/ParameterIds.h"

using namespace pelmora;
using pelmora::test::EditorFixture;
using pelmora::test::Mouse;

namespace
{
struct Placement
{
    const char* name;
    std::function<juce::Component&(Editor&)> control;
    juce::Rectangle<int> bounds;
};

juce::Component& child (juce::Component& c, int index) { return *c.getChildComponent (index); }

// The Stepper's children are "<", the display and ">", in this order.
juce::Button& stepperNext (Stepper& s) { return dynamic_cast<juce::Button&> (child (s, 2)); }
juce::Button& stepperDisplay (Stepper& s) { return dynamic_cast<juce::Button&> (child (s, 1)); }
juce::Button& selectorButton (ui::Selector& s, int i) { return dynamic_cast<juce::Button&> (child (s, i)); }
} // namespace

TEST_F (EditorFixture, WindowOpensAt1120By744AndResizesByItsCorner)
{
    EXPECT_EQ (editor->getWidth(), 1120);
    EXPECT_EQ (editor->getHeight(), 744);
    EXPECT_TRUE (editor->isResizable());
    // the content, the tooltip window and the corner resizer
    EXPECT_EQ (editor->getNumChildComponents(), 3);
    EXPECT_EQ (editor->content.getBounds(), juce::Rectangle<int> (0, 0, 1120, 744));
    EXPECT_EQ (&editor->content.getLookAndFeel(), &editor->lookAndFeel);
}

TEST_F (EditorFixture, EveryControlAtItsBoundsInsideTheContent)
{
    const Placement table[] = {
        { "random", [] (Editor& e) -> juce::Component& { return e.randomButton; }, { 716, 12, 104, 32 } },
        { "lights", [] (Editor& e) -> juce::Component& { return e.lightsSelector; }, { 828, 12, 140, 32 } },
        { "play", [] (Editor& e) -> juce::Component& { return e.playButton; }, { 976, 12, 130, 32 } },
        { "stage", [] (Editor& e) -> juce::Component& { return e.stage; }, { 22, 90, 1076, 338 } },
        { "kick on", [] (Editor& e) -> juce::Component& { return e.partToggles[0]; }, { 24, 460, 120, 24 } },
        { "clap on", [] (Editor& e) -> juce::Component& { return e.partToggles[1]; }, { 218, 460, 120, 24 } },
        { "hats on", [] (Editor& e) -> juce::Component& { return e.partToggles[2]; }, { 412, 460, 120, 24 } },
        { "stabs on", [] (Editor& e) -> juce::Component& { return e.partToggles[3]; }, { 606, 460, 120, 24 } },
        { "kick sound", [] (Editor& e) -> juce::Component& { return *e.soundSteppers[0]; }, { 24, 504, 186, 28 } },
        { "hats sound", [] (Editor& e) -> juce::Component& { return *e.soundSteppers[2]; }, { 412, 504, 186, 28 } },
        { "stabs sound", [] (Editor& e) -> juce::Component& { return *e.soundSteppers[3]; }, { 606, 504, 254, 28 } },
        { "clap rhythm", [] (Editor& e) -> juce::Component& { return *e.rhythmSteppers[1]; }, { 218, 552, 186, 28 } },
        { "stabs rhythm", [] (Editor& e) -> juce::Component& { return *e.rhythmSteppers[3]; }, { 606, 552, 254, 28 } },
        { "kick level", [] (Editor& e) -> juce::Component& { return *e.levelKnobs[0]; }, { 70, 584, 94, 92 } },
        { "clap level", [] (Editor& e) -> juce::Component& { return *e.levelKnobs[1]; }, { 264, 584, 94, 92 } },
        { "hats level", [] (Editor& e) -> juce::Component& { return *e.levelKnobs[2]; }, { 458, 584, 94, 92 } },
        { "stabs level", [] (Editor& e) -> juce::Component& { return *e.levelKnobs[3]; }, { 766, 584, 94, 92 } },
        { "chords", [] (Editor& e) -> juce::Component& { return e.chordsStepper; }, { 606, 600, 152, 28 } },
        { "key", [] (Editor& e) -> juce::Component& { return e.keyStepper; }, { 606, 646, 100, 28 } },
        { "tempo", [] (Editor& e) -> juce::Component& { return e.tempoKnob; }, { 868, 484, 100, 92 } },
        { "swing", [] (Editor& e) -> juce::Component& { return e.swingKnob; }, { 972, 484, 100, 92 } },
        { "space", [] (Editor& e) -> juce::Component& { return e.spaceKnob; }, { 868, 582, 100, 92 } },
        { "volume", [] (Editor& e) -> juce::Component& { return e.volumeKnob; }, { 972, 582, 100, 92 } },
        { "meter", [] (Editor& e) -> juce::Component& { return e.meter; }, { 1080, 490, 14, 176 } },
        { "bars", [] (Editor& e) -> juce::Component& { return e.barsSelector; }, { 72, 695, 230, 30 } },
        { "LOOP", [] (Editor& e) -> juce::Component& { return e.exportPartButtons[0]; }, { 380, 695, 60, 30 } },
        { "STABS", [] (Editor& e) -> juce::Component& { return e.exportPartButtons[4]; }, { 628, 695, 60, 30 } },
        { "wav", [] (Editor& e) -> juce::Component& { return e.wavButton; }, { 698, 695, 60, 30 } },
        { "midi", [] (Editor& e) -> juce::Component& { return e.midiButton; }, { 762, 695, 60, 30 } },
        { "show folder", [] (Editor& e) -> juce::Component& { return e.showFolderButton; }, { 982, 695, 114, 30 } },
    };

    for (const auto& row : table)
    {
        auto& c = row.control (*editor);
        EXPECT_EQ (c.getBounds(), row.bounds) << row.name;
        EXPECT_EQ (c.getParentComponent(), &editor->content) << row.name;
        EXPECT_TRUE (c.isShowing()) << row.name;
    }
}

TEST_F (EditorFixture, TextsAndTooltips)
{
    const std::tuple<juce::String, juce::SettableTooltipClient*, juce::String> table[] = {
        { "PLAY", &editor->playButton, "Plays the loop while your DAW is stopped. When the DAW plays, Pelmora follows it." },
        { "RANDOM", &editor->randomButton, "Pick random sounds, rhythms and chords" },
        { "KICK", &editor->partToggles[0], "Switch the kick on or off" },
        { "STABS", &editor->partToggles[3], "Switch the stabs on or off" },
        { "LOOP", &editor->exportPartButtons[0], "Export the whole loop (the parts that are on)" },
        { "HATS", &editor->exportPartButtons[3], "Export only the hats" },
        { "WAV", &editor->wavButton, "Click: save a loop-ready WAV. Drag: drop it straight into your DAW." },
        { "MIDI", &editor->midiButton, "Click: save a MIDI file. Drag: drop it straight into your DAW." },
        { "SHOW FOLDER", &editor->showFolderButton, "Show the export folder" },
    };

    for (const auto& [text, client, tooltip] : table)
    {
        EXPECT_EQ (dynamic_cast<juce::Button*> (client)->getButtonText(), text);
        EXPECT_EQ (client->getTooltip(), tooltip) << text;
    }

    EXPECT_EQ (editor->stage.getTooltip(), "Click the club to start or stop the preview");
    EXPECT_TRUE ((bool) editor->playButton.getProperties()["primary"]);
    EXPECT_TRUE ((bool) editor->wavButton.getProperties()["primary"]);
    EXPECT_TRUE ((bool) editor->midiButton.getProperties()["primary"]);
    EXPECT_EQ ((juce::uint32) (int) editor->levelKnobs[3]->slider.getProperties()["tint"], 0xff5fe0bdu);
    EXPECT_EQ ((juce::uint32) (int) editor->levelKnobs[0]->slider.getProperties()["tint"], 0xffe0673fu);
    EXPECT_EQ ((juce::uint32) (int) editor->tempoKnob.slider.getProperties()["tint"], 0xffffbf5eu);
    EXPECT_EQ ((juce::uint32) (int) editor->spaceKnob.slider.getProperties()["tint"], 0xff5fe0bdu);
}

TEST_F (EditorFixture, TheFirstEditorShowsLoopSelectedAndTheInitialStatus)
{
    for (size_t i = 0; i < editor->exportPartButtons.size(); ++i)
        EXPECT_EQ (editor->exportPartButtons[i].getToggleState(), i == 0);
    EXPECT_EQ (editor->exportPart, 0);
    EXPECT_EQ (editor->statusText, "Click to save, or drag WAV / MIDI straight into your DAW.");
}

// Each user control, moved with the mouse, changes its own parameter with one
// complete gesture, and a change from the host moves the control.
TEST_F (EditorFixture, ControlsChangeTheirParameterAsOneGestureAndFollowAutomation)
{
    struct Binding
    {
        const char* id;
        std::function<void()> userMove;        // real mouse events
        float automateTo;                      // a host value, in the parameter's units
        std::function<bool()> showsAutomation; // the control shows that value
    };

    auto& e = *editor;
    auto dragKnob = [this] (ui::Knob& k) {
        auto& s = k.slider;
        auto centre = s.getLocalBounds().toFloat().getCentre().withY (20.0f);
        Mouse::press (s, centre);
        for (int dy = 5; dy <= 40; dy += 5)
            Mouse::drag (s, centre.translated (0.0f, (float) -dy));
        Mouse::release (s, centre.translated (0.0f, -40.0f));
    };

    const Binding table[] = {
        { ids::kickOn, [&] { click (e.partToggles[0]); }, 0.0f, [&] { return ! e.partToggles[0].getToggleState(); } },
        { ids::stabOn, [&] { click (e.partToggles[3]); }, 0.0f, [&] { return ! e.partToggles[3].getToggleState(); } },
        { ids::clapSound, [&] { click (stepperNext (*e.soundSteppers[1])); }, 3.0f,
          [&] { return stepperDisplay (*e.soundSteppers[1]).getButtonText() == soundNames (1)[3]; } },
        { ids::stabPattern, [&] { click (stepperNext (*e.rhythmSteppers[3])); }, 5.0f,
          [&] { return stepperDisplay (*e.rhythmSteppers[3]).getButtonText() == rhythmNames (3)[5]; } },
        { ids::chords, [&] { click (stepperNext (e.chordsStepper)); }, 4.0f,
          [&] { return stepperDisplay (e.chordsStepper).getButtonText() == "One chord"; } },
        { ids::key, [&] { click (stepperNext (e.keyStepper)); }, 11.0f,
          [&] { return stepperDisplay (e.keyStepper).getButtonText() == "B"; } },
        { ids::lights, [&] { click (selectorButton (e.lightsSelector, 1)); }, 0.0f,
          [&] { return selectorButton (e.lightsSelector, 0).getToggleState(); } },
        { ids::bars, [&] { click (selectorButton (e.barsSelector, 0)); }, 1.0f,
          [&] { return selectorButton (e.barsSelector, 1).getToggleState(); } },
        { ids::hatsLevel, [&] { dragKnob (*e.levelKnobs[2]); }, -12.0f,
          [&] { return std::abs (e.levelKnobs[2]->slider.getValue() + 12.0) < 1e-3; } },
        { ids::bpm, [&] { dragKnob (e.tempoKnob); }, 131.0f, [&] { return std::abs (e.tempoKnob.slider.getValue() - 131.0) < 1e-3; } },
        { ids::swing, [&] { dragKnob (e.swingKnob); }, 50.0f, [&] { return std::abs (e.swingKnob.slider.getValue() - 50.0) < 1e-3; } },
        { ids::space, [&] { dragKnob (e.spaceKnob); }, 80.0f, [&] { return std::abs (e.spaceKnob.slider.getValue() - 80.0) < 1e-3; } },
        { ids::volume, [&] { dragKnob (e.volumeKnob); }, -10.0f, [&] { return std::abs (e.volumeKnob.slider.getValue() + 10.0) < 1e-3; } },
    };

    for (const auto& row : table)
    {
        const float before = plainValue (row.id);
        {
            test::GestureLog log (processor);
            row.userMove();
            test::pumpMessages (10);

            ASSERT_GE (log.entries.size(), 3) << row.id;
            EXPECT_EQ (log.entries[0], juce::String (row.id) + "(") << row.id;
            EXPECT_EQ (log.entries[log.entries.size() - 1], juce::String (row.id) + ")") << row.id;
            for (int i = 1; i < log.entries.size() - 1; ++i)
                EXPECT_EQ (log.entries[i], juce::String (row.id) + "v") << row.id << " " << log.entries.joinIntoString (" ");
        }
        EXPECT_NE (plainValue (row.id), before) << row.id;

        auto& p = parameter (row.id);
        p.setValueNotifyingHost (p.convertTo0to1 (row.automateTo));
        EXPECT_TRUE (test::pumpUntil (row.showsAutomation, 2000)) << row.id;
    }
}
