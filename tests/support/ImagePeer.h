#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pelmora
{
// A window that is an image: a component put on the desktop through this peer
// collects its repaint requests like a native window does and paints them,
// clipped to the exact region asked for, into one lasting picture of the window.
// Nothing reaches the screen. Lets tests and tools see which parts of a window
// are repainted and what the window shows after many partial repaints.
class ImagePeer : public juce::ComponentPeer
{
public:
    ImagePeer (juce::Component& component, int windowStyle);
    ~ImagePeer() override;

    // Paints every region asked for since the last call, as a native window's
    // repaint does (the area is cleared first); returns that region.
    juce::RectangleList<int> paintPending();

    const juce::Image& picture() const noexcept { return image; }
    const juce::RectangleList<int>& pendingRegion() const noexcept { return pending; }

    // juce::ComponentPeer
    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override;
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
    void repaint (const juce::Rectangle<int>& area) override;
    void performAnyPendingRepaintsNow() override { paintPending(); }
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }

private:
    void resize (juce::Rectangle<int> newBounds);

    juce::Rectangle<int> bounds;
    juce::Image image;
    juce::RectangleList<int> pending;
};

// A component of type C that goes on the desktop through an ImagePeer.
template <typename C>
class OnImagePeer : public C
{
public:
    using C::C;

    ImagePeer& imagePeer()
    {
        if (C::getPeer() == nullptr)
        {
            C::setVisible (true);
            C::addToDesktop (0);
        }
        return *static_cast<ImagePeer*> (C::getPeer());
    }

protected:
    juce::ComponentPeer* createNewPeer (int windowStyle, void*) override { return new ImagePeer (*this, windowStyle); }
};

// A window on an ImagePeer holding one component at a scale, as a host's window
// holds a plug-in's editor at its content scale: the component keeps its own
// size, the window is that size times the scale, and the component's pixels
// are the window's. An editor gets the scale as a host gives it
// (setScaleFactor), any other component as a transform. (Put on the desktop
// with a transform of its own, a component has its repaints scaled twice by
// JUCE 7.0.5; a host never does that.)
class ScaledImageWindow : public OnImagePeer<juce::Component>
{
public:
    ScaledImageWindow (juce::Component& content, float scale);
    ~ScaledImageWindow() override;

    void childBoundsChanged (juce::Component*) override;

private:
    void fitContent();

    juce::Component& content;
};
} // namespace pelmora
