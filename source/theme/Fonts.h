#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pelmora::theme
{
// The embedded typefaces, made once per process from the plug-in's resources
// and shared by every editor.
struct Fonts
{
    Fonts();
    ~Fonts();

    juce::Typeface::Ptr interRegular;
    juce::Typeface::Ptr interMedium;
    juce::Typeface::Ptr interSemiBold;
    juce::Typeface::Ptr spaceGroteskMedium;
    juce::Typeface::Ptr spaceGroteskBold;

    JUCE_DECLARE_NON_COPYABLE (Fonts)
};

// The process-wide record; the first call builds it.
Fonts& fonts();

// A font on the given typeface at the given height in pixels, otherwise the
// framework's defaults (plain style, no extra kerning, horizontal scale 1).
juce::Font makeFont (juce::Typeface::Ptr typeface, float height);

// Inter Medium when medium is true, else Inter Regular.
juce::Font font (float height, bool medium = false);

// Inter SemiBold, slightly spaced out, for captions and small capitals.
juce::Font captionFont (float height);
} // namespace pelmora::theme
