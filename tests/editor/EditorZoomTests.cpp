// The editor at the user's zoom and at a host's scale, with real mouse events:
// the zoom menu on the header, the corner resizer, the zoom remembered for the
// next editor, and clicks and drags at scaled positions. The editor sits in a
// host's window as a VST3 host holds it (a child scaled by setScaleFactor);
// pictures of the window go into <build>/editor-images.
#include "EditorFixture.h"

#include "editor/EditorZoom.h"
#include "vocabulary/ParameterIds.h"

#include <cmath>

using namespace pelmora;

namespace
{
using test::Mouse;

// A host's window on the (virtual) desktop holding the editor at its content
// scale: the editor is its child, scaled by setScaleFactor, and the window
// follows the editor's size, as a VST3 host's window does.
class HostWindow : public juce::Component
{
public:
    HostWindow (juce::AudioProcessorEditor& e, float hostScale) : editor (e)
    {
        setOpaque (true);
        editor.setScaleFactor (hostScale);
        addAndMakeVisible (editor);
        fit();
        setTopLeftPosition (20, 20);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~HostWindow() override
    {
        removeChildComponent (&editor);
        removeFromDesktop();
    }

    void childBoundsChanged (juce::Component*) override { fit(); }

    // The window's pixels as the screen shows them.
    juce::Image picture() { return createComponentSnapshot (getLocalBounds(), true, 1.0f); }

private:
    void fit()
    {
        const auto shown = editor.getBoundsInParent();
        setSize (shown.getRight(), shown.getBottom());
    }

    juce::AudioProcessorEditor& editor;
};

juce::Point<float> centreOf (const juce::Component& c)
{
    return c.getLocalBounds().toFloat().getCentre();
}

// The open pop-up menu's item with this text, as the menu tells accessibility clients.
juce::Component* menuItem (const juce::String& text)
{
    auto* menu = juce::Component::getCurrentlyModalComponent();
    if (menu == nullptr)
        return nullptr;
    for (auto* child : menu->getChildren())
        if (auto* handler = child->getAccessibilityHandler();
            handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text)
            return child;
    return nullptr;
}

juce::ResizableCornerComponent* cornerOf (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*> (child))
            return corner;
    return nullptr;
}

struct ZoomFixture : public test::EditorFixture
{
    std::unique_ptr<HostWindow> window;

    void TearDown() override
    {
        window.reset();
        test::EditorFixture::TearDown();
    }

    // A new editor in a host's window at the host's scale.
    void openInHost (float hostScale)
    {
        window.reset();
        closeEditor();
        editor = std::make_unique<test::TestEditor> (processor, zoomSettings);
        window = std::make_unique<HostWindow> (*editor, hostScale);
        test::pumpMessages (50);
    }

    void dragCorner (juce::Point<float> by)
    {
        auto* corner = cornerOf (*editor);
        ASSERT_NE (corner, nullptr);
        ASSERT_TRUE (corner->isVisible());
        const auto start = centreOf (*corner);
        Mouse::press (*corner, start);
        // the corner moves with the window while it is dragged: positions are the corner's at the press
        const auto onScreen = corner->localPointToGlobal (start);
        for (const float share : { 0.25f, 0.5f, 1.0f })
            Mouse::drag (*corner, corner->getLocalPoint (nullptr, onScreen + by * share));
        Mouse::release (*corner, corner->getLocalPoint (nullptr, onScreen + by));
        test::pumpMessages (20);
    }

    // The height the window has at its width, at the editor's shape.
    static int heightAtWidth (int width) { return juce::roundToInt ((float) width * 744.0f / 1120.0f); }
};

TEST_F (ZoomFixture, HeaderMenuZoomsTheWindowAndTheNextEditorOpensAtThatZoom)
{
    EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (1120, 744));
    EXPECT_FALSE (zoomSettings.exists()) << "a window opened at 100 % writes nothing";

    // between the title and RANDOM, on the header
    Mouse::rightClick (editor->content, { 600.0f, 28.0f });
    ASSERT_TRUE (test::pumpUntil ([] { return menuItem ("100 %") != nullptr; }));
    // every zoom the screen holds, 100 % ticked; larger ones greyed out (and so
    // hidden from accessibility clients, as JUCE leaves out items that do nothing)
    const float fits = std::max (editor->largestZoomOnScreen(), 1.0f);
    for (const int percent : zoom::menuPercentages)
    {
        auto* item = menuItem (juce::String (percent) + " %");
        EXPECT_EQ (item != nullptr, (float) percent / 100.0f <= fits + 1.0e-3f) << percent << " % on this screen";
        if (item != nullptr)
        {
            EXPECT_EQ (item->getAccessibilityHandler()->getCurrentState().isChecked(), percent == 100) << percent;
        }
    }

    // chosen with the keys: Down from no highlight to 75 %, then 100 %, 125 %
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (menu, nullptr);
    for (int i = 0; i < 3; ++i)
        test::pressKey (*menu, juce::KeyPress (juce::KeyPress::downKey));
    test::pressKey (*menu, juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (test::pumpUntil ([this] { return editor->getWidth() == 1400; }));
    EXPECT_EQ (editor->getHeight(), 930);
    EXPECT_FLOAT_EQ (editor->currentZoom(), 1.25f);
    // the content keeps its layout, magnified
    EXPECT_EQ (editor->content.getBounds(), juce::Rectangle<int> (1120, 744));
    EXPECT_EQ (editor->content.getBoundsInParent(), juce::Rectangle<int> (1400, 930));
    ASSERT_NE (editor->getPeer(), nullptr);
    EXPECT_EQ (editor->getPeer()->getBounds().getWidth(), 1400);

    closeEditor();
    EXPECT_TRUE (zoomSettings.existsAsFile()) << "kept when the editor closes";
    openEditor();
    EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (1400, 930));

    // a right-click below the header opens nothing
    Mouse::rightClick (editor->content, { 600.0f, 446.0f });
    test::pumpMessages (50);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (ZoomFixture, CornerResizerKeepsTheShapeFrom75PercentToTheLargestThatFits)
{
    dragCorner ({ -900.0f, -400.0f });
    EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (840, 558)) << "75 % at the least";

    dragCorner ({ 230.0f, 40.0f });
    EXPECT_GT (editor->getWidth(), 840);
    EXPECT_NEAR (editor->getHeight(), heightAtWidth (editor->getWidth()), 1) << editor->getBounds().toString();

    dragCorner ({ 4000.0f, 4000.0f });
    const float largest = editor->largestZoomOnScreen();
    EXPECT_LE (largest, zoom::largest);
    EXPECT_NEAR (editor->getWidth(), 1120.0f * largest, 2.0f) << "200 % at most, or what the screen holds";
    EXPECT_NEAR (editor->getHeight(), heightAtWidth (editor->getWidth()), 1);

    dragCorner ({ -200.0f, -120.0f });
    const auto dragged = editor->getBounds().withZeroOrigin();
    EXPECT_NEAR (dragged.getHeight(), heightAtWidth (dragged.getWidth()), 1);
    closeEditor();
    openEditor();
    EXPECT_EQ (editor->getBounds().withZeroOrigin(), dragged) << "the size dragged to is remembered";
}

// A host's scale and the user's zoom together.
struct Scaled
{
    float hostScale, zoom;
};

class ScaledEditor : public ZoomFixture,
                     public ::testing::WithParamInterface<Scaled>
{
protected:
    // How far the Volume knob turns for a drag of 30 of its own pixels upwards.
    float knobTurnForADrag()
    {
        auto& knob = editor->volumeKnob;
        const float before = plainValue (ids::volume);
        const auto from = centreOf (knob);
        Mouse::press (knob, from);
        for (const float dy : { -10.0f, -20.0f, -30.0f })
            Mouse::drag (knob, from.translated (0.0f, dy));
        Mouse::release (knob, from.translated (0.0f, -30.0f));
        const float turned = plainValue (ids::volume) - before;
        parameter (ids::volume).setValueNotifyingHost (parameter (ids::volume).getDefaultValue());
        return turned;
    }
};

TEST_P (ScaledEditor, ClicksAndDragsAtScaledPositionsHitTheSameControls)
{
    const auto [hostScale, zoomChosen] = GetParam();
    const float turnAtOne = knobTurnForADrag();
    ASSERT_GT (turnAtOne, 0.0f);

    openInHost (hostScale);
    editor->setZoom (zoomChosen);
    test::pumpMessages (30);

    // the window: the editor's size at the zoom, times the host's scale
    const auto zoomed = (juce::Rectangle<float> (1120.0f, 744.0f) * zoomChosen).toNearestInt();
    EXPECT_EQ (editor->getBounds().withZeroOrigin(), zoomed);
    ASSERT_NE (window->getPeer(), nullptr);
    EXPECT_NEAR (window->getPeer()->getBounds().getWidth(), (float) zoomed.getWidth() * hostScale, 1.0f);
    EXPECT_NEAR (window->getPeer()->getBounds().getHeight(), (float) zoomed.getHeight() * hostScale, 1.0f);

    const auto name = "editor-host-" + juce::String (juce::roundToInt (hostScale * 100.0f)) + "-zoom-"
        + juce::String (juce::roundToInt (zoomChosen * 100.0f));
    const auto picture = window->picture();
    EXPECT_EQ (picture.getWidth(), window->getWidth());
    {
        auto file = test::imageFolder().getSiblingFile ("editor-images").getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    // a click on a part's switch, an export part, the stage
    click (editor->partToggles[1]);
    EXPECT_EQ (plainValue (ids::clapOn), 0.0f);
    click (editor->exportPartButtons[3]);
    EXPECT_EQ (editor->exportPart, 3);
    click (editor->stage);
    EXPECT_TRUE (processor.playState.previewOn.load());
    click (editor->stage);
    EXPECT_FALSE (processor.playState.previewOn.load());

    // a drag on a knob turns it as far as at 100 %: the pixels are the editor's own
    EXPECT_NEAR (knobTurnForADrag(), turnAtOne, 0.01f);

    // a drag of WAV writes the export the drag hands over
    // (the status line, not the file alone: tests running side by side write the same file)
    const auto dragged = dragExportFolder().getChildFile ("TWK Pelmora Hats 124 BPM.wav");
    const auto start = centreOf (editor->wavButton);
    Mouse::press (editor->wavButton, start);
    for (const auto by : { juce::Point<float> (4.0f, 0.0f), { 12.0f, -6.0f }, { 40.0f, -60.0f } })
        Mouse::drag (editor->wavButton, start + by);
    Mouse::release (editor->wavButton, start.translated (40.0f, -60.0f));
    test::pumpMessages (50);
    EXPECT_EQ (editor->statusText, "Saved TWK Pelmora Hats 124 BPM.wav");
    EXPECT_TRUE (dragged.existsAsFile());
    EXPECT_TRUE (editor->dialogs.empty()) << "a drag, not a click";
}

std::string scaledName (const ::testing::TestParamInfo<Scaled>& info)
{
    return "host" + std::to_string (juce::roundToInt (info.param.hostScale * 100.0f)) + "_zoom"
        + std::to_string (juce::roundToInt (info.param.zoom * 100.0f));
}

INSTANTIATE_TEST_SUITE_P (HostScalesAndZooms, ScaledEditor,
                          ::testing::Values (Scaled { 1.0f, 0.75f }, Scaled { 1.0f, 1.0f }, Scaled { 1.0f, 1.25f },
                                             Scaled { 1.5f, 1.0f }, Scaled { 2.0f, 1.0f }, Scaled { 1.5f, 1.25f }),
                          scaledName);
} // namespace
