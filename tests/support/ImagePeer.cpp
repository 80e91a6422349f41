#include "ImagePeer.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace pelmora
{
ImagePeer::ImagePeer (juce::Component& c, int windowStyle)
    : juce::ComponentPeer (c, windowStyle)
{
    resize (c.getBounds());
}

ImagePeer::~ImagePeer() = default;

void ImagePeer::setBounds (const juce::Rectangle<int>& newBounds, bool)
{
    resize (newBounds);
    handleMovedOrResized();
}

void ImagePeer::resize (juce::Rectangle<int> newBounds)
{
    const bool sizeChanged = newBounds.getWidth() != bounds.getWidth() || newBounds.getHeight() != bounds.getHeight();
    bounds = newBounds;

    // A native window shows nothing useful after a resize until it is painted all over.
    if (sizeChanged)
    {
        image = juce::Image (juce::Image::ARGB, std::max (bounds.getWidth(), 1), std::max (bounds.getHeight(), 1), true);
        pending = juce::RectangleList<int> (image.getBounds());
    }
}

void ImagePeer::repaint (const juce::Rectangle<int>& area)
{
    pending.add (area.getIntersection (image.getBounds()));
}

juce::RectangleList<int> ImagePeer::paintPending()
{
    auto region = pending;
    pending.clear();
    if (region.isEmpty())
        return region;

    for (const auto& r : region)
        image.clear (r);

    juce::LowLevelGraphicsSoftwareRenderer context (image, {}, region);
    handlePaint (context);
    return region;
}
ScaledImageWindow::ScaledImageWindow (juce::Component& c, float scale) : content (c)
{
    setOpaque (c.isOpaque());
    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (&c))
        editor->setScaleFactor (scale);
    else
        c.setTransform (juce::AffineTransform::scale (scale));
    c.setTopLeftPosition (0, 0);
    addAndMakeVisible (c);
    fitContent();
}

ScaledImageWindow::~ScaledImageWindow()
{
    if (getPeer() != nullptr)
        removeFromDesktop();
    removeChildComponent (&content);
}

void ScaledImageWindow::childBoundsChanged (juce::Component*)
{
    fitContent();
}

void ScaledImageWindow::fitContent()
{
    const auto shown = content.getBoundsInParent();
    setSize (shown.getRight(), shown.getBottom());
}
} // namespace pelmora
