#include "StageScenes.h"

#include "editor/Editor.h"
#include "FakeGroove.h"
#include "ImagePeer.h"
#include "processor/Processor.h"
#include "stage/StageView.h"
#include "vocabulary/ParameterIds.h"

#include <cmath>
#include <memory>

namespace pelmora::stageScenes
{
namespace
{
constexpr int stageWidth = 1076;
constexpr int stageHeight = 338;
constexpr double frameMs = 1000.0 / 30.0;

void setPlainValue (Processor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.parameters.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Ticks a view (or an editor's stage) on the 30 Hz frame clock and, when asked
// to, paints the window after every tick the way a native window would. At a
// scale the window is that many times larger: an editor as a host's content
// scale makes it, any other component by a transform of its own.
template <typename Shown>
class Run
{
public:
    Run (Shown& c, StageView& s, const Rendering& r) : component (c), stage (s), painting (r.painting), scale (r.scale)
    {
        if (scale != 1.0f)
            window = std::make_unique<ScaledImageWindow> (component, scale);
        if (painting == Painting::everyFrame)
            peer();
    }

    ~Run()
    {
        window.reset();
        if (component.getPeer() != nullptr)
            component.removeFromDesktop();
    }

    ImagePeer& peer() { return window != nullptr ? window->imagePeer() : component.imagePeer(); }

    // Runs the given number of frames, calling beforeTick (now) before each.
    template <typename BeforeTick>
    void frames (int count, BeforeTick&& beforeTick)
    {
        for (int i = 0; i < count; ++i)
        {
            now += frameMs;
            beforeTick (now);
            stage.tick (now);
            if (painting == Painting::everyFrame)
                peer().paintPending();
        }
    }

    void idle (int count)
    {
        frames (count, [] (double) {});
    }

    juce::Image picture()
    {
        if (painting == Painting::everyFrame)
        {
            peer().paintPending();
            return peer().picture().createCopy();
        }
        // the window's pixels: every one the component touches, as a host's window sizes itself
        juce::Image image (juce::Image::ARGB, (int) std::ceil ((float) component.getWidth() * scale),
                           (int) std::ceil ((float) component.getHeight() * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
        return image;
    }

    double now = 0.0;

private:
    Shown& component;
    StageView& stage;
    Painting painting;
    float scale;
    std::unique_ptr<ScaledImageWindow> window;
};

using ShownStage = OnImagePeer<StageView>;
using ShownEditor = OnImagePeer<Editor>;

struct StageScene
{
    Processor processor;
    ShownStage view { StageSource::of (processor.playState, processor.parameters) };
    Run<ShownStage> run;

    StageScene (const Rendering& rendering, int width = stageWidth, int height = stageHeight)
        : run ((view.setSize (width, height), view), view, rendering)
    {
    }
};

// Plays the groove for the given number of frames, then one more on which all four parts hit.
juce::Image playUpToAHitOfEveryPart (StageScene& s, test::FakeGroove& groove, int frames)
{
    s.run.frames (frames, [&] (double now) { groove.play (now); });
    s.run.frames (1, [&] (double now) {
        groove.play (now);
        for (int part = 0; part < numParts; ++part)
            groove.hit (part);
    });
    return s.run.picture();
}

// Preview at full energy with full lights, at the moment all four parts hit:
// the clap's flash, the lasers, the raised arms and the second colour scene.
juce::Image previewFull (const Rendering& rendering)
{
    StageScene s (rendering);
    test::FakeGroove groove (s.processor.playState, 124.0);
    return playUpToAHitOfEveryPart (s, groove, 225);
}

// A view that has never played: the room drifting on its own.
juce::Image idle (const Rendering& rendering)
{
    StageScene s (rendering);
    s.run.idle (120);
    return s.run.picture();
}

// Stopped a second after six seconds of play: the energy falling, the colours
// of the chord where it stopped.
juce::Image afterStop (const Rendering& rendering)
{
    StageScene s (rendering);
    test::FakeGroove groove (s.processor.playState, 124.0);
    s.run.frames (180, [&] (double now) { groove.play (now); });
    groove.stop();
    s.run.idle (36);
    return s.run.picture();
}

// The host playing at 123.6 BPM with the calm lights, every part hitting.
juce::Image hostCalm (const Rendering& rendering)
{
    StageScene s (rendering);
    setPlainValue (s.processor, ids::lights, 1.0f);
    test::FakeGroove groove (s.processor.playState, 123.6, true);
    return playUpToAHitOfEveryPart (s, groove, 240);
}

// Another progression and the hats off: the light colours a third of a second
// into the fade from one chord's scene to the next, between two beats.
juce::Image chordFade (const Rendering& rendering)
{
    StageScene s (rendering);
    setPlainValue (s.processor, ids::chords, 2.0f);
    setPlainValue (s.processor, ids::hatsOn, 0.0f);
    test::FakeGroove groove (s.processor.playState, 124.0);
    // the chord changes at beat 16 (frame 233); nine frames later the fade is half way
    s.run.frames (242, [&] (double now) { groove.play (now); });
    return s.run.picture();
}

// Played at the editor's size, then resized smaller and played on with the
// clap and the stabs off: every cached picture rebuilt at the new size.
juce::Image resized (const Rendering& rendering)
{
    StageScene s (rendering);
    test::FakeGroove groove (s.processor.playState, 128.0);
    s.run.frames (90, [&] (double now) { groove.play (now); });
    s.view.setSize (820, 300);
    setPlainValue (s.processor, ids::clapOn, 0.0f);
    setPlainValue (s.processor, ids::stabOn, 0.0f);
    s.run.frames (75, [&] (double now) { groove.play (now); });
    return s.run.picture();
}

struct EditorScene
{
    Processor processor;
    ShownEditor editor { processor, juce::File() }; // at 100 %, whatever the user last chose
    Run<ShownEditor> run;

    explicit EditorScene (const Rendering& rendering) : run (editor, editor.stage, rendering)
    {
        editor.stopTimer(); // the scene's own frame clock drives the stage
    }
};

// The whole window during a preview: STOP on the transport button, the meter lit.
juce::Image editorPreview (const Rendering& rendering)
{
    EditorScene s (rendering);
    s.processor.playState.previewOn = true;
    test::FakeGroove groove (s.processor.playState, 124.0);
    s.run.frames (200, [&] (double now) {
        groove.play (now);
        s.editor.updateTransportLabel();
        s.editor.meter.setLevel (0.5f);
    });
    return s.run.picture();
}

// The whole window as it opens, the stage idle for two seconds.
juce::Image editorStopped (const Rendering& rendering)
{
    EditorScene s (rendering);
    s.run.frames (60, [&] (double) {
        s.editor.updateTransportLabel();
        s.editor.meter.setLevel (0.0f);
    });
    return s.run.picture();
}
} // namespace

const std::vector<Scene>& all()
{
    static const std::vector<Scene> scenes {
        { "stage-preview-full", previewFull },
        { "stage-idle", idle },
        { "stage-after-stop", afterStop },
        { "stage-host-calm", hostCalm },
        { "stage-chord-fade", chordFade },
        { "stage-resized", resized },
        { "editor-preview", editorPreview },
        { "editor-stopped", editorStopped },
    };
    return scenes;
}
} // namespace pelmora::stageScenes
