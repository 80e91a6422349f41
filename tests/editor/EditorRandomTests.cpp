// RANDOM's arrows, its keys and the keep menus, driven by real mouse and key
// events on the editor's window; pictures of the header with the arrows and of
// kept parts, at 100 % and 200 %, go into <build>/editor-images.
#include "EditorFixture.h"

#include "vocabulary/ParameterIds.h"
#include "theme/Palette.h"

using namespace pelmora;
using pelmora::test::EditorFixture;
using pelmora::test::Mouse;

namespace
{
// The nine settings RANDOM sets, in its order.
const char* const randomIds[] = { ids::kickSound, ids::kickPattern, ids::clapSound, ids::clapPattern, ids::hatsSound,
                                  ids::hatsPattern, ids::stabSound, ids::stabPattern, ids::chords };

const juce::KeyPress ctrlZ ('z', juce::ModifierKeys::ctrlModifier, 0);
const juce::KeyPress ctrlShiftZ ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0);

const juce::Point<float> chordsCaption { 620.0f, 591.0f }; // on the CHORDS caption, in the content

struct EditorRandom : public EditorFixture
{
    std::vector<float> nine()
    {
        std::vector<float> values;
        for (auto* id : randomIds)
            values.push_back (plainValue (id));
        return values;
    }

    void setPlainTo (const char* id, float plain)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }

    bool backLit() const { return editor->backButton.isEnabled(); }
    bool forwardLit() const { return editor->forwardButton.isEnabled(); }

    // Opens the keep menu of a part's switch (its index) or of the CHORDS caption
    // with a right-click, checks its one item, and chooses it.
    void chooseKeep (int keep, bool tickedBefore)
    {
        if (keep == RandomKeeps::chords)
            Mouse::rightClick (editor->content, chordsCaption);
        else
            Mouse::rightClick (editor->partToggles[(size_t) keep], { 60.0f, 12.0f });

        ASSERT_TRUE (test::pumpUntil (test::menuIsOpen)) << keep;
        auto* menu = test::openMenu();
        const auto items = test::menuItems (*menu);
        ASSERT_EQ (items.size(), 1u) << keep;
        EXPECT_EQ (items[0].text, "Keep when RANDOM") << keep;
        EXPECT_EQ (items[0].ticked, tickedBefore) << keep;
        test::chooseMenuItem (*menu, 0);
        ASSERT_TRUE (test::pumpUntil ([&] { return processor.randomiser.isKept (keep) != tickedBefore; })) << keep;
        ASSERT_TRUE (test::menuIsClosed()) << keep;
    }

    juce::Image snapshot (juce::Rectangle<int> area, float scale)
    {
        return editor->createComponentSnapshot (area, true, scale);
    }

    void savePictures (juce::Rectangle<int> area, const juce::String& name)
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            const auto folder = test::imageFolder().getSiblingFile ("editor-images");
            folder.createDirectory();
            const auto file = folder.getChildFile (name + "-" + juce::String (juce::roundToInt (scale * 100)) + ".png");
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (snapshot (area, scale), out);
        }
    }
};

// Pixels of the area brighter than the surface of a button by this much.
int brightPixels (const juce::Image& image, float above)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getPerceivedBrightness() > theme::raised.getPerceivedBrightness() + above ? 1 : 0;
    return n;
}
} // namespace

TEST_F (EditorRandom, ArrowsBesideRandomInTheHeaderWithTheirTooltipsGreyedAtFirst)
{
    const std::tuple<ui::ArrowButton*, juce::Rectangle<int>, const char*> arrows[] = {
        { &editor->backButton, { 646, 12, 30, 32 }, "Back to the groove before this RANDOM" },
        { &editor->forwardButton, { 678, 12, 30, 32 }, "Forward again" },
    };
    for (const auto& [button, bounds, tooltip] : arrows)
    {
        EXPECT_EQ (button->getBounds(), bounds);
        EXPECT_EQ (button->getParentComponent(), &editor->content);
        EXPECT_TRUE (button->isShowing());
        EXPECT_EQ (button->getTooltip(), tooltip);
        EXPECT_FALSE (button->isEnabled());
        EXPECT_FALSE (button->getBounds().intersects (editor->randomButton.getBounds()));
    }
    EXPECT_EQ (editor->forwardButton.getRight() + 8, editor->randomButton.getX());
}

TEST_F (EditorRandom, ThreeRandomsThreeBacksTwoForwardsAndARandomWithTheMouse)
{
    editor->random.setSeed (31);
    const auto before = nine();
    std::vector<std::vector<float>> after;
    for (int press = 0; press < 3; ++press)
    {
        click (editor->randomButton);
        after.push_back (nine());
        EXPECT_TRUE (backLit());
        EXPECT_FALSE (forwardLit());
    }

    for (int i = 0; i < 3; ++i)
    {
        test::GestureLog log (processor);
        click (editor->backButton);
        juce::StringArray expected;
        for (auto* id : randomIds)
            expected.addArray ({ juce::String (id) + "(", juce::String (id) + "v", juce::String (id) + ")" });
        EXPECT_EQ (log.entries, expected) << "back " << i;
        EXPECT_TRUE (forwardLit());
    }
    EXPECT_EQ (nine(), before);
    EXPECT_FALSE (backLit());

    click (editor->backButton); // greyed: nothing happens
    EXPECT_EQ (nine(), before);

    click (editor->forwardButton);
    click (editor->forwardButton);
    EXPECT_EQ (nine(), after[1]);
    EXPECT_TRUE (backLit());
    EXPECT_TRUE (forwardLit());

    click (editor->randomButton);
    EXPECT_FALSE (forwardLit());
    const auto fresh = nine();
    click (editor->forwardButton);
    EXPECT_EQ (nine(), fresh);
    click (editor->backButton);
    EXPECT_EQ (nine(), after[1]);
}

// The keys reach the editor from whatever in it has the focus: a button clicked
// last, or the editor itself after a click on its background.
TEST_F (EditorRandom, CtrlZAndCtrlShiftZGoBackAndForwardWhileTheEditorHasTheFocus)
{
    EXPECT_FALSE (editor->hasKeyboardFocus (true));
    Mouse::click (editor->content, { 300.0f, 30.0f });      // the header's free space
    EXPECT_TRUE (editor->content.hasKeyboardFocus (false)); // not a control of it, which would show a focus ring

    editor->random.setSeed (5);
    const auto before = nine();
    EXPECT_TRUE (test::pressKey (*editor, ctrlZ)); // nothing to go back to: the key is taken, nothing changes
    EXPECT_EQ (nine(), before);

    click (editor->randomButton);
    click (editor->randomButton);
    const auto second = nine();
    EXPECT_TRUE (editor->randomButton.hasKeyboardFocus (false));

    EXPECT_TRUE (test::pressKey (editor->randomButton, ctrlZ));
    EXPECT_TRUE (test::pressKey (editor->randomButton, ctrlZ));
    EXPECT_EQ (nine(), before);
    EXPECT_FALSE (backLit());
    EXPECT_TRUE (forwardLit());

    EXPECT_TRUE (test::pressKey (editor->randomButton, ctrlShiftZ));
    EXPECT_TRUE (test::pressKey (editor->randomButton, ctrlShiftZ));
    EXPECT_EQ (nine(), second);
    EXPECT_FALSE (forwardLit());

    // Other keys are left to the host.
    for (const auto& other : { juce::KeyPress ('z'), juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier, 0),
                               juce::KeyPress ('z', juce::ModifierKeys::altModifier, 0) })
        EXPECT_FALSE (test::pressKey (*editor, other)) << other.getTextDescription();
    EXPECT_EQ (nine(), second);
}

// Keep the Stabs and the chords with their menus, then RANDOM twenty times with
// a seeded source: their settings never change, the others do; the part stays on.
TEST_F (EditorRandom, KeptStabsAndChordsStayThroughTwentyRandoms)
{
    setPlainTo (ids::stabSound, 6.0f);
    setPlainTo (ids::stabPattern, 4.0f);
    setPlainTo (ids::chords, 3.0f);

    {
        test::GestureLog log (processor);
        chooseKeep (ids::stabsPart, false);
        chooseKeep (RandomKeeps::chords, false);
        EXPECT_TRUE (log.entries.isEmpty()) << log.entries.joinIntoString (" ");
    }
    EXPECT_TRUE (editor->partToggles[ids::stabsPart].getToggleState());
    EXPECT_TRUE ((bool) editor->partToggles[ids::stabsPart].getProperties()["kept"]);
    EXPECT_FALSE ((bool) editor->partToggles[0].getProperties()["kept"]);
    EXPECT_EQ (editor->partToggles[ids::stabsPart].getTooltip(), "Switch the stabs on or off (kept when RANDOM)");
    EXPECT_EQ (editor->partToggles[0].getTooltip(), "Switch the kick on or off");

    editor->random.setSeed (2024);
    const auto start = nine();
    std::vector<int> changes (9, 0);
    for (int press = 0; press < 20; ++press)
    {
        click (editor->randomButton);
        const auto now = nine();
        for (size_t i = 0; i < 9; ++i)
        {
            if (i >= 6)
            {
                EXPECT_EQ (now[i], start[i]) << randomIds[i] << " press " << press;
            }
            changes[i] += now[i] != start[i] ? 1 : 0;
        }
    }
    for (size_t i = 0; i < 6; ++i)
        EXPECT_GT (changes[i], 0) << randomIds[i];

    chooseKeep (ids::stabsPart, true); // ticked: choosing it again lets the stabs go
    EXPECT_FALSE (processor.randomiser.isKept (ids::stabsPart));
    EXPECT_FALSE ((bool) editor->partToggles[ids::stabsPart].getProperties()["kept"]);
    EXPECT_TRUE (processor.randomiser.isKept (RandomKeeps::chords));
}

TEST_F (EditorRandom, WithEverythingKeptRandomChangesNothingAndSaysSo)
{
    for (int keep = 0; keep < RandomKeeps::count; ++keep)
        chooseKeep (keep, false);

    test::GestureLog log (processor);
    click (editor->randomButton);
    EXPECT_TRUE (log.entries.isEmpty());
    EXPECT_EQ (editor->statusText, "Everything is kept, so RANDOM changes nothing.");
    EXPECT_FALSE (backLit());
    test::saveEditorPng (*editor, "editor-everything-kept");

    chooseKeep (0, true);
    EXPECT_EQ (editor->statusText, Editor::initialStatusText);
    click (editor->randomButton);
    EXPECT_EQ (log.entries.size(), 6); // the kick's sound and rhythm
    EXPECT_TRUE (backLit());
}

// The history and the keeps are the plug-in instance's: a new window shows them
// and goes on from them.
TEST_F (EditorRandom, TheHistoryAndTheKeepsOutliveTheWindow)
{
    editor->random.setSeed (77);
    const auto before = nine();
    click (editor->randomButton);
    chooseKeep (2, false);
    chooseKeep (RandomKeeps::chords, false);

    closeEditor();
    openEditor();
    EXPECT_TRUE (backLit());
    EXPECT_FALSE (forwardLit());
    EXPECT_TRUE ((bool) editor->partToggles[2].getProperties()["kept"]);

    click (editor->backButton);
    EXPECT_EQ (nine(), before);
    EXPECT_TRUE (forwardLit());
}

TEST_F (EditorRandom, ImagesOfTheHeaderWithTheArrowsAndOfKeptParts)
{
    const juce::Rectangle<int> header (0, 0, 1120, 56), arrows (646, 12, 62, 32);
    savePictures (header, "editor-header-arrows-greyed");
    const auto greyed = snapshot (arrows, 1.0f);

    click (editor->randomButton);
    click (editor->randomButton);
    click (editor->backButton);
    EXPECT_TRUE (backLit() && forwardLit());
    Mouse::click (editor->content, { 300.0f, 30.0f }); // no focus ring, no hover
    savePictures (header, "editor-header-arrows-lit");
    const auto lit = snapshot (arrows, 1.0f);
    EXPECT_EQ (brightPixels (greyed, 0.3f), 0);
    EXPECT_GT (brightPixels (lit, 0.3f), 50);

    // Stabs and the chords kept: a mark at the right of the switch and after the caption.
    const juce::Rectangle<int> stabsColumn (600, 452, 266, 180);
    Mouse::click (editor->content, { 300.0f, 30.0f });
    const auto free = snapshot (stabsColumn, 1.0f);
    chooseKeep (ids::stabsPart, false);
    chooseKeep (RandomKeeps::chords, false);
    Mouse::click (editor->content, { 300.0f, 30.0f });
    savePictures (stabsColumn, "editor-stabs-and-chords-kept");
    savePictures ({ 10, 450, 1100, 60 }, "editor-part-switches-stabs-kept");
    const auto kept = snapshot (stabsColumn, 1.0f);

    const juce::Rectangle<int> switchMark (700, 462, 16, 20), chordsMark (640, 584, 30, 14);
    int inMarks = 0, elsewhere = 0;
    for (int y = 0; y < kept.getHeight(); ++y)
        for (int x = 0; x < kept.getWidth(); ++x)
            if (kept.getPixelAt (x, y) != free.getPixelAt (x, y))
            {
                const juce::Point<int> at (stabsColumn.getX() + x, stabsColumn.getY() + y);
                (switchMark.contains (at) || chordsMark.contains (at) ? inMarks : elsewhere) += 1;
            }
    EXPECT_GT (inMarks, 40);
    EXPECT_EQ (elsewhere, 0);
}
