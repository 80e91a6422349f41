#pragma once

#include "StageLayers.h"
#include "stage/model/Dancer.h"
#include "stage/model/StageAnimation.h"
#include "stage/model/StageSource.h"
#include "stage/scene/Haze.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace pelmora
{
// The animated dance venue at the top of the editor. It follows the play state
// and a few parameters: every note flashes its part on stage, the crowd moves on the beat,
// and the light colours follow the chords. The editor calls tick 30 times a second.
//
// The view keeps its last frame in a picture of its own and redraws only the
// parts of it that a tick has changed; painting copies the picture. What the
// picture holds, and in which order, is the list of layers in StageLayers.
//
// The picture has the pixels of the screen the view is painted on: at a
// density (or a host's content scale, or a zoom) of 2 it is twice the view's
// width and height, drawn sharp at that size and copied pixel for pixel. The
// scale is found where the view is painted; a change of it redraws everything.
class StageView : public juce::Component,
                  public juce::SettableTooltipClient
{
public:
    explicit StageView (const StageSource& sourceToFollow);
    ~StageView() override;

    // Advances the animation to nowMs (milliseconds of Time::getMillisecondCounterHiRes)
    // and repaints the parts of the view that change.
    void tick (double nowMs);

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The texts the two read-outs show now; the bar/beat text is empty while stopped.
    juce::String statusText() const;
    juce::String barBeatText() const;

    const StageAnimation& animationState() const noexcept { return animation; }
    const std::vector<Dancer>& dancers() const noexcept { return crowd; }

    // The picture's pixels to a pixel of the view, as the view was last painted
    // (before its first paint, as its place on the screen suggests).
    float pixelScale() const noexcept { return scale; }

    // The size of the picture the view is drawn into at that scale.
    juce::Rectangle<int> pictureBounds() const noexcept;

    std::function<void()> onClick;

private:
    StageInputs readInputs() const noexcept;
    ShownFrame shownNow() const;
    float scaleOnScreen() const;
    void useScale (float newScale);
    void rebuildScenery();
    // The part of the picture that shows an area of the view, and the other way round.
    juce::Rectangle<int> inPicture (juce::Rectangle<int> viewArea) const noexcept;
    juce::RectangleList<int> inPicture (const juce::RectangleList<int>& viewRegion) const;
    juce::Rectangle<int> inView (juce::Rectangle<int> pictureArea) const noexcept;
    // Where the picture's pixels land in the view.
    juce::AffineTransform placementOf (juce::Rectangle<int> pictureArea) const noexcept;
    // Redraws the stale parts of the frame picture and returns them.
    juce::RectangleList<int> redrawStaleRegion();
    void redrawAllLayers (const juce::RectangleList<int>& region);
    void redrawFrontLayers (const juce::RectangleList<int>& region);
    static bool clipLiesWithin (juce::Graphics& g, const juce::RectangleList<int>& region);

    const StageSource source;
    float scale = 1.0f; // the picture's pixels to a pixel of the view
    std::vector<Dancer> crowd;
    std::array<juce::Image, haze::numLayers> hazeTextures;
    Scenery scenery; // what the layers are drawn with at the view's size
    StageAnimation animation;
    ShownFrame shown; // the frame the view shows, as of the last tick

    juce::Image framePicture;             // RGB, pictureBounds() in size
    juce::RectangleList<int> staleRegion; // the part of the view the next paint redraws, every layer
    juce::RectangleList<int> staleFront;  // and the part where it redraws the front layers alone
    juce::Image backLayers;               // RGB: the back layers as last drawn, while stopped
    bool backLayersKept = false;          // whether backLayers holds them all over the view

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StageView)
};
} // namespace pelmora
