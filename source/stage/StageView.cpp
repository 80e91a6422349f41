#include "StageView.h"

#include "stage/model/Crowd.h"
#include "stage/scene/ReadOuts.h"
#include "StageChanges.h"
#include "vocabulary/LoopLength.h"

#include <cmath>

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
    const auto picture = pictureBounds();
    return ShownFrame (StageFrame::from (animation, (float) picture.getWidth(), (float) picture.getHeight(), scale),
                       statusText(), barBeatText(), scenery);
}

namespace
{
bool isWhole (float scale) noexcept
{
    return std::abs (scale - std::round (scale)) < 1.0e-3f;
}

// A scale as the screen gives it, whole when it is within rounding of a whole number.
float tidied (float scale) noexcept
{
    return isWhole (scale) ? std::max (std::round (scale), 1.0f) : juce::jlimit (0.25f, 8.0f, scale);
}
} // namespace

juce::Rectangle<int> StageView::pictureBounds() const noexcept
{
    const auto w = std::max (getWidth(), 1), h = std::max (getHeight(), 1);
    if (isWhole (scale))
        return { w * (int) scale, h * (int) scale };
    // a pixel more than the view covers, for the view's edge between two pixels
    return { (int) std::ceil ((float) w * scale) + 1, (int) std::ceil ((float) h * scale) + 1 };
}

juce::Rectangle<int> StageView::inPicture (juce::Rectangle<int> viewArea) const noexcept
{
    if (isWhole (scale))
        return viewArea * (int) scale;
    // The view's pixels fall on the picture's between two of its pixels, and
    // the copy to the screen lands on whole pixels: a pixel more on every side.
    return juce::Rectangle<int>::leftTopRightBottom ((int) std::floor ((float) viewArea.getX() * scale) - 1,
                                                     (int) std::floor ((float) viewArea.getY() * scale) - 1,
                                                     (int) std::ceil ((float) viewArea.getRight() * scale) + 1,
                                                     (int) std::ceil ((float) viewArea.getBottom() * scale) + 1);
}

juce::RectangleList<int> StageView::inPicture (const juce::RectangleList<int>& viewRegion) const
{
    if (scale == 1.0f)
        return viewRegion;
    juce::RectangleList<int> region;
    for (const auto& r : viewRegion)
        region.add (inPicture (r));
    region.clipTo (pictureBounds());
    return region;
}

juce::Rectangle<int> StageView::inView (juce::Rectangle<int> pictureArea) const noexcept
{
    if (scale == 1.0f)
        return pictureArea;
    const float margin = isWhole (scale) ? 0.0f : 1.0f;
    return juce::Rectangle<int>::leftTopRightBottom ((int) std::floor (((float) pictureArea.getX() - margin) / scale),
                                                     (int) std::floor (((float) pictureArea.getY() - margin) / scale),
                                                     (int) std::ceil (((float) pictureArea.getRight() + margin) / scale),
                                                     (int) std::ceil (((float) pictureArea.getBottom() + margin) / scale));
}

juce::AffineTransform StageView::placementOf (juce::Rectangle<int> pictureArea) const noexcept
{
    // Between two pixels, half a pixel back: the copy, which lands on whole
    // pixels, then starts on the screen's pixel the view's edge lies in.
    const float shift = isWhole (scale) ? 0.0f : -0.5f;
    return juce::AffineTransform::translation ((float) pictureArea.getX() + shift, (float) pictureArea.getY() + shift)
        .scaled (1.0f / scale);
}

float StageView::scaleOnScreen() const
{
    const auto* peer = getPeer();
    return tidied (juce::Component::getApproximateScaleFactorForComponent (this)
                   * (peer != nullptr ? (float) peer->getPlatformScaleFactor() : 1.0f));
}

void StageView::useScale (float newScale)
{
    scale = newScale;
    rebuildScenery();
}

void StageView::rebuildScenery()
{
    const auto picture = pictureBounds();
    crowd = buildCrowd ((float) picture.getWidth());
    scenery = Scenery (picture.getWidth(), picture.getHeight(), scale, hazeTextures, crowd);
    shown = shownNow();
    staleRegion = getLocalBounds();
    staleFront.clear();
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
        const auto area = inView (r);
        staleRegion.add (area);
        repaint (area);
    }
    for (const auto& r : changed.frontLayers)
    {
        const auto area = inView (r);
        staleFront.add (area);
        repaint (area);
    }
}

void StageView::mouseUp (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void StageView::resized()
{
    scale = scaleOnScreen();
    rebuildScenery();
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
    // what the screen's pixels are to the view's here: the density, the host's scale, a zoom
    const auto scaleHere = tidied (g.getInternalContext().getPhysicalPixelScaleFactor());
    if (std::abs (scaleHere - scale) > 1.0e-3f)
    {
        useScale (scaleHere);
        repaint(); // all of the window's view, whatever this paint's clip holds
    }

    const auto redrawn = redrawStaleRegion();
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f); // the picture is drawn with the alpha of whatever colour the context holds
    // the picture's pixels land on the screen's, one for one: copied, never resampled
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    // Through a clip of several rectangles the renderer cuts the picture's edge
    // table with every gap between them; when the clip lies within the part just
    // redrawn, that part is copied a rectangle at a time instead, each a plain copy.
    if (redrawn.isEmpty() || ! clipLiesWithin (g, redrawn))
    {
        g.drawImageTransformed (framePicture, placementOf (framePicture.getBounds()));
        return;
    }

    for (const auto& r : inPicture (redrawn))
        g.drawImageTransformed (framePicture.getClippedImage (r), placementOf (r));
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
    const auto picture = pictureBounds();
    if (framePicture.getBounds() != picture)
    {
        framePicture = juce::Image (juce::Image::RGB, picture.getWidth(), picture.getHeight(), true, juce::SoftwareImageType());
        staleRegion = getLocalBounds();
        backLayersKept = false;
    }

    const auto view = getLocalBounds();
    staleRegion.clipTo (view);
    staleFront.clipTo (view);
    staleFront.subtract (staleRegion);
    if (! backLayersKept)
    {
        staleRegion.add (staleFront);
        staleFront.clear();
    }

    juce::RectangleList<int> redrawn;
    if (! staleRegion.isEmpty())
        redrawAllLayers (inPicture (staleRegion));
    if (! staleFront.isEmpty())
        redrawFrontLayers (inPicture (staleFront));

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
