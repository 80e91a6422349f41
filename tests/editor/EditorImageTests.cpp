// Pictures of the whole window in the states a producer sees, written to
// <build>/editor-images, with checks on the pixels that tell the states apart.
#include "EditorFixture.h"

#include "theme/Palette.h"
#include "vocabulary/ParameterIds.h"

using namespace pelmora;
using pelmora::test::EditorFixture;

namespace pelmora::test
{
void saveEditorPng (juce::Component& component, const juce::String& name)
{
    auto folder = imageFolder().getSiblingFile ("editor-images");
    folder.createDirectory();
    auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (render (component), out);
}
} // namespace pelmora::test

namespace
{
// Runs the stage and the timer's other work for a while of preview or host play.
void animate (EditorFixture& f, int frames)
{
    double now = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < frames; ++i)
    {
        if (auto& info = f.playHead.info; info.getIsPlaying())
            info.setPpqPosition (*info.getPpqPosition() + *info.getBpm() / 60.0 / 30.0);
        f.render (1.0 / 30.0);
        now += 1000.0 / 30.0;
        f.editor->stage.tick (now);
        f.editor->updateTransportLabel();
        f.editor->meter.setLevel (f.processor.playState.peakLevel.exchange (0.0f));
    }
}
} // namespace

TEST_F (EditorFixture, ImageDefaultStopped)
{
    auto image = test::render (*editor);
    test::saveEditorPng (*editor, "editor-default-stopped");

    EXPECT_TRUE (test::near (image.getPixelAt (5, 300), theme::background));
    EXPECT_TRUE (test::near (image.getPixelAt (600, 20), theme::header));
    // the divider before the Clap column
    EXPECT_TRUE (test::near (image.getPixelAt (213, 560), theme::outline, 12));
}

TEST_F (EditorFixture, ImagePreviewingWithTheStageAnimated)
{
    const auto still = test::render (*editor);
    click (editor->playButton);
    animate (*this, 45);
    auto image = test::render (*editor);
    test::saveEditorPng (*editor, "editor-previewing");

    int changed = 0;
    for (int y = 90; y < 428; y += 4)
        for (int x = 22; x < 1098; x += 4)
            changed += image.getPixelAt (x, y) != still.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (changed, 500); // the stage lit up and moved
    EXPECT_EQ (editor->playButton.getButtonText(), "STOP");
}

TEST_F (EditorFixture, ImageHostPlaying)
{
    host (true, 126.0);
    playHead.set (true, 126.0, 0.0);
    animate (*this, 30);
    test::saveEditorPng (*editor, "editor-host-playing");
    EXPECT_EQ (editor->playButton.getButtonText(), "IN SYNC");
}

TEST_F (EditorFixture, ImageAPartOff)
{
    click (editor->partToggles[1]);
    test::pumpMessages (20);
    test::saveEditorPng (*editor, "editor-clap-off");
    EXPECT_FALSE (editor->partToggles[1].getToggleState());
}

TEST_F (EditorFixture, ImageAfterAnExport)
{
    juce::TemporaryFile folder;
    click (editor->exportPartButtons[4]);
    const auto target = folder.getFile().getChildFile (editor->saveDialogRequest (false).initialFile.getFileName());
    ASSERT_TRUE (editor->exportToFile (target, false, editor->exportPart).existsAsFile());
    EXPECT_EQ (editor->statusText, "Saved TWK Pelmora Stabs Am 124 BPM.mid");
    test::pumpMessages (20);

    auto image = test::render (*editor);
    test::saveEditorPng (*editor, "editor-after-export");
    folder.getFile().deleteRecursively();

    // the status line is drawn in the bar, left of SHOW FOLDER
    int textPixels = 0;
    for (int y = 692; y < 728; ++y)
        for (int x = 832; x < 976; ++x)
            textPixels += image.getPixelAt (x, y).getBrightness() > 0.4f ? 1 : 0;
    EXPECT_GT (textPixels, 30);
}
