#include "StageView.h"

#include "stage/model/Crowd.h"
#include "stage/scene/ReadOuts.h"
#include "StageChanges.h"
#include "vocabulary/LoopLength.h"

namespace pelmora
{
namespace
{
std::array<int, numParts> currentTriggerCounts (const PlayState& state) noexcept
{
    std::array<int, numParts> counts {};
    for (size_t i = 0; i < counts.size(); ++i)
        counts[i] = state.triggerCounts[i].load();
    return counts;
}
} // namespace

StageView::StageView (const StageSource& sourceToFollow)
    : source (sourceToFollow),
      hazeTextures (haze::makeTextures()),
      // notes played before the view opened make no hit
      animation (currentTriggerCounts (sourceToFollow.playState)),
      shown (shownNow())
{
    setOpaque (true);
    setInterceptsMouseClicks (true, false);
}

StageView::~StageView() = default;

StageInputs StageView::readInputs() const noexcept
{
    const auto& state = source.playState;
    StageInputs in;
    in.playing = state.playing.load();
    in.bpm = state.bpm.load();
    in.positionBeats = state.positionBeats.load();
    in.triggerCounts = currentTriggerCounts (state);
    in.currentChord = state.currentChord.load();
    for (size_t i = 0; i < source.partOn.size(); ++i)
        in.partOnValues[i] = source.partOn[i]->load();
    in.lightsValue = source.lights->load();
    in.chordsValue = source.chords->load();
    return in;
}

ShownFrame StageView::shownNow() const
{
    return ShownFrame (StageFrame::from (animation, (float) getWidth(), (float) getHeight()), statusText(), barBeatText(),
                       scenery);
}

void StageView::tick (double nowMs)
{
    animation.tick (readInputs(), nowMs);

    auto next = shownNow();
    // the front layers are redrawn on their own over the kept back layers while stopped
    const bool frontApart = backLayersKept && ! next.frame.playing;
    const auto changed = stageChanges::between (shown, next, scenery, frontApart);
    shown = std::move (next);

    for (const auto& r : changed.allLayers)
    {
        staleRegion.add (r);
        repaint (r);
    }
    for (const auto& r : changed.frontLayers)
    {
        staleFront.add (r);
        repaint (r);
    }
}

void StageView::mouseUp (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void StageView::resized()
{
    crowd = buildCrowd ((float) getWidth());
    scenery = Scenery (getWidth(), getHeight(), hazeTextures, crowd);
    shown = shownNow();
    staleRegion = getLocalBounds();
}

juce::String StageView::statusText() const
{
    return readOuts::statusText (source.playState.hostPlaying.load(), animation.playing, animation.displayBpm);
}

juce::String StageView::barBeatText() const
{
    if (! animation.playing)
        return {};
    return readOuts::barBeatText (animation.beatPosition, barsOfChoice (source.bars->load()));
}

void StageView::paint (juce::Graphics& g)
{
    const auto redrawn = redrawStaleRegion();
    g.setOpacity (1.0f); // the picture is drawn with the alpha of whatever colour the context holds

    // Through a clip of several rectangles the renderer cuts the picture's edge
    // table with every gap between them; when the clip lies within the part just
    // redrawn, that part is copied a rectangle at a time instead, each a plain copy.
    if (redrawn.isEmpty() || ! clipLiesWithin (g, redrawn))
    {
        g.drawImageAt (framePicture, 0, 0);
        return;
    }

    for (const auto& r : redrawn)
        g.drawImageAt (framePicture.getClippedImage (r), r.getX(), r.getY());
}

bool StageView::clipLiesWithin (juce::Graphics& g, const juce::RectangleList<int>& region)
{
    juce::RectangleList<int> outside (g.getClipBounds());
    outside.subtract (region);
    for (const auto& r : outside)
        if (g.clipRegionIntersects (r))
            return false;
    return true;
}

juce::RectangleList<int> StageView::redrawStaleRegion()
{
    const auto bounds = getLocalBounds();
    if (framePicture.getBounds() != bounds)
    {
        framePicture = juce::Image (juce::Image::RGB, std::max (bounds.getWidth(), 1), std::max (bounds.getHeight(), 1),
                                    true, juce::SoftwareImageType());
        staleRegion = bounds;
        backLayersKept = false;
    }

    staleRegion.clipTo (bounds);
    staleFront.clipTo (bounds);
    staleFront.subtract (staleRegion);
    if (! backLayersKept)
    {
        staleRegion.add (staleFront);
        staleFront.clear();
    }

    juce::RectangleList<int> redrawn;
    if (! staleRegion.isEmpty())
        redrawAllLayers (staleRegion);
    if (! staleFront.isEmpty())
        redrawFrontLayers (staleFront);

    redrawn.swapWith (staleRegion);
    for (const auto& r : staleFront)
        redrawn.addWithoutMerging (r);
    staleFront.clear();
    return redrawn;
}

void StageView::redrawAllLayers (const juce::RectangleList<int>& region)
{
    juce::Graphics g (framePicture);
    g.reduceClipRegion (region);
    juce::Image::BitmapData pixels (framePicture, juce::Image::BitmapData::readWrite);
    Canvas canvas { g, pixels, region };
    stageLayers::draw (stageLayers::Stack::back, canvas, scenery, shown);

    // While the room is stopped, little but the lower haze and the crowd moves:
    // the back is kept, so that those are drawn again over it alone.
    const bool keepBack = ! shown.frame.playing;
    if (keepBack)
    {
        if (backLayers.getBounds() != framePicture.getBounds())
            backLayers = juce::Image (juce::Image::RGB, framePicture.getWidth(), framePicture.getHeight(), false,
                                      juce::SoftwareImageType());
        juce::Image::BitmapData kept (backLayers, juce::Image::BitmapData::writeOnly);
        pixelBlend::copyPicture (kept, pixels, region);
    }
    backLayersKept = keepBack && (backLayersKept || region.containsRectangle (framePicture.getBounds()));

    stageLayers::draw (stageLayers::Stack::front, canvas, scenery, shown);
}

void StageView::redrawFrontLayers (const juce::RectangleList<int>& region)
{
    juce::Graphics g (framePicture);
    g.reduceClipRegion (region);
    juce::Image::BitmapData pixels (framePicture, juce::Image::BitmapData::readWrite);
    {
        const juce::Image::BitmapData kept (backLayers, juce::Image::BitmapData::readOnly);
        pixelBlend::copyPicture (pixels, kept, region);
    }
    Canvas canvas { g, pixels, region };
    stageLayers::draw (stageLayers::Stack::front, canvas, scenery, shown);
}
} // namespace pelmora
