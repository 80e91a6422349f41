#pragma once

#include "Dancer.h"
#include "DancerFigure.h"
#include "LayerPicture.h"
#include "PixelBlend.h"
#include "Silhouette.h"
#include "StageAnimation.h"
#include "StageChanges.h"
#include "StageLayers.h"
#include "StageSource.h"
#include "TintedMask.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace pelmora
{
// The animated dance venue at the top of the editor. It follows the play state
// and a few parameters: every note flashes its part on stage, the crowd moves on the beat,
// and the light colours follow the chords. The editor calls tick 30 times a second.
//
// The view keeps its last frame in a picture of its own and redraws only the
// parts of it that a tick has changed; painting copies the picture.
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

    std::function<void()> onClick;

private:
    StageInputs readInputs() const noexcept;
    ShownFrame shownNow() const;
    void rebuildCrowd();
    void rebuildPictures();
    // Redraws the stale parts of the frame picture and returns them.
    juce::RectangleList<int> redrawStaleRegion();
    void redrawAllLayers (const juce::RectangleList<int>& region);
    void redrawFrontLayers (const juce::RectangleList<int>& region);
    static bool clipLiesWithin (juce::Graphics& g, const juce::RectangleList<int>& region);
    stageLayers::HazePlacement hazePlacement (int layer) const;
    void drawBackLayers (StageCanvas& canvas);
    void drawFrontLayers (StageCanvas& canvas);

    const StageSource source;
    std::vector<Dancer> crowd;
    std::vector<DancerFigure> figures; // the crowd drawn at the view's size
    std::array<juce::Image, 2> hazeTextures;
    std::array<TintedMask, 2> hazeLayers; // drawn as masks in the light colour
    juce::Image venuePicture;             // RGB: the wall, the floor and the LED wall's frame
    TintedMask glowMask;
    LayerPicture truss; // the truss and its lamps, over the spill
    SpreadMask vignette;
    StageAnimation animation;
    ShownFrame shown; // the frame the view shows, as of the last tick

    Silhouette silhouette;                // the DJ's drawing, kept for its buffers
    juce::Image framePicture;             // RGB, the view's size
    juce::RectangleList<int> staleRegion; // the part of it the next paint redraws, every layer
    juce::RectangleList<int> staleFront;  // and the part where it redraws the front layers alone
    juce::Image backLayers;               // RGB: the back layers as last drawn, while stopped
    bool backLayersKept = false;          // whether backLayers holds them all over the view

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StageView)
};
} // namespace pelmora
