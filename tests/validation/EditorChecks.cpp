// The editor opened and closed while the audio thread plays, alone and for several
// instances at once, with parameters and state changing while it is open. Needs a
// display: run under xvfb-run -a.
#include "AudioThread.h"
#include "CheckContext.h"
#include "PlayHeadScripts.h"

namespace pelmora::validate
{
namespace
{
// A host's plug-in window: a desktop window holding the editor.
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editor)
        : juce::DocumentWindow ("TWK Pelmora", juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&editor, true);
        setVisible (true);
    }

    ~HostWindow() override { clearContentComponent(); }
};

bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

struct OpenEditor
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
};

OpenEditor openEditor (CheckContext& context, juce::AudioProcessor& plugin)
{
    OpenEditor open;
    open.editor.reset (plugin.createEditorIfNeeded());
    context.expect (open.editor != nullptr, "the plug-in gave no editor");
    if (open.editor != nullptr)
    {
        open.window = std::make_unique<HostWindow> (*open.editor);
        context.expect (open.editor->getWidth() > 0 && open.editor->getHeight() > 0, "the editor has no size");
    }
    return open;
}

void closeEditor (OpenEditor& open)
{
    open.window.reset();
    open.editor.reset();
}

void editorWhilePlaying (CheckContext& context)
{
    if (! hasDisplay())
    {
        context.fail ("no display: run under xvfb-run -a");
        return;
    }

    auto harness = context.open (48000.0, 256);
    auto second = context.open (44100.0, 512);
    if (harness == nullptr || second == nullptr)
        return;
    harness->beforeBlock = playingAt (124.0).apply;
    second->beforeBlock = playingAt (124.0).apply;

    std::atomic<bool> keepPlaying { true };
    AudioThread audio ([&] {
        harness->process (256);
        second->process (512);
        std::this_thread::sleep_for (std::chrono::microseconds (500));
        return keepPlaying.load();
    });

    const int openings = context.byLevel (6, 20, 60);
    auto parameters = harness->plugin().getParameters();
    for (int i = 0; i < openings; ++i)
    {
        auto open = openEditor (context, harness->plugin());
        pumpMessages (context.byLevel (150, 300, 500));

        // Changes arrive while it is open, as from automation and a project reload.
        for (int k = 0; k < 10; ++k)
        {
            auto* p = parameters[context.random.nextInt (24)];
            p->beginChangeGesture();
            p->setValueNotifyingHost (context.random.nextFloat());
            p->endChangeGesture();
            pumpMessages (5);
        }
        juce::MemoryBlock state;
        second->plugin().getStateInformation (state);
        harness->plugin().setStateInformation (state.getData(), (int) state.getSize());
        pumpMessages (50);

        // Every other time, the second instance's editor is open alongside.
        OpenEditor alongside;
        if (i % 2 == 1)
        {
            alongside = openEditor (context, second->plugin());
            pumpMessages (100);
        }

        closeEditor (alongside);
        closeEditor (open);
        pumpMessages (20);
    }

    keepPlaying.store (false);
    audio.runWhile();

    context.expectClean (harness->takeStats(), "the instance whose editor opened and closed");
    context.expectClean (second->takeStats(), "the second instance");
    context.note ("editor opened and closed " + juce::String (openings) + " times while playing");
}
} // namespace

void addEditorChecks (std::vector<Check>& checks)
{
    checks.push_back ({ "editor-while-playing", "the editor opened and closed while the audio thread plays", editorWhilePlaying });
}
} // namespace pelmora::validate
