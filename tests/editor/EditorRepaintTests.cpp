// What the editor's 30 Hz timer repaints. The editor sits in a window backed by
// an image (repaints collect there as in a native window) and its frames run
// on a fixed clock, so every repaint request can be checked.
#include "editor/Editor.h"
#include "processor/Processor.h"
#include "support/ImagePeer.h"

#include <gtest/gtest.h>

namespace
{
using namespace pelmora;

struct EditorRepaint : public ::testing::Test
{
    Processor processor;
    OnImagePeer<Editor> editor { processor, juce::File() };
    double now = 0.0;

    EditorRepaint()
    {
        editor.stopTimer(); // the test's clock drives the frames
        editor.imagePeer().paintPending();
    }

    ~EditorRepaint() override { editor.removeFromDesktop(); }

    // What the timer does, on the test's clock; returns the region it asked to repaint.
    juce::RectangleList<int> frame()
    {
        now += 1000.0 / 30.0;
        editor.stage.tick (now);
        editor.updateTransportLabel();
        editor.meter.setLevel (processor.playState.peakLevel.exchange (0.0f));
        return editor.imagePeer().paintPending();
    }
};

TEST_F (EditorRepaint, StoppedEditorRepaintsOnlyTheDriftingStage)
{
    for (int i = 0; i < 10; ++i)
        frame();

    for (int i = 0; i < 30; ++i)
    {
        const auto region = frame();
        EXPECT_FALSE (region.isEmpty()) << "the room drifts";
        EXPECT_TRUE (editor.stage.getBounds().contains (region.getBounds())) << "frame " << i;
    }
}

TEST_F (EditorRepaint, MeterAndTransportButtonRepaintOnlyWhenTheyChange)
{
    const auto meterArea = editor.meter.getBounds();
    const auto buttonArea = editor.playButton.getBounds();

    // the same silent level and the same transport state: neither is repainted
    for (int i = 0; i < 5; ++i)
    {
        const auto region = frame();
        EXPECT_FALSE (region.intersects (meterArea));
        EXPECT_FALSE (region.intersects (buttonArea));
    }

    processor.playState.peakLevel = 0.5f;
    EXPECT_TRUE (frame().intersects (meterArea)) << "the meter lights up";
    processor.playState.peakLevel = 0.5f;
    EXPECT_FALSE (frame().intersects (meterArea)) << "the same level again";

    editor.togglePreview();
    EXPECT_TRUE (editor.imagePeer().paintPending().intersects (buttonArea)) << "PLAY turns into STOP";
    EXPECT_FALSE (frame().intersects (buttonArea));
}
} // namespace
