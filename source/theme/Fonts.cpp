#include "Fonts.h"

#include <BinaryData.h>

namespace pelmora::theme
{
namespace
{
juce::Typeface::Ptr typefaceFrom (const char* data, int size)
{
    // Made from the memory block; nothing is installed in the operating system.
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}
} // namespace

Fonts::Fonts()
{
    interRegular = typefaceFrom (BinaryData::InterRegular_ttf, BinaryData::InterRegular_ttfSize);
    interMedium = typefaceFrom (BinaryData::InterMedium_ttf, BinaryData::InterMedium_ttfSize);
    interSemiBold = typefaceFrom (BinaryData::InterSemiBold_ttf, BinaryData::InterSemiBold_ttfSize);
    spaceGroteskMedium = typefaceFrom (BinaryData::SpaceGroteskMedium_ttf, BinaryData::SpaceGroteskMedium_ttfSize);
    spaceGroteskBold = typefaceFrom (BinaryData::SpaceGroteskBold_ttf, BinaryData::SpaceGroteskBold_ttfSize);
}

Fonts::~Fonts()
{
    spaceGroteskBold = nullptr;
    spaceGroteskMedium = nullptr;
    interSemiBold = nullptr;
    interMedium = nullptr;
    interRegular = nullptr;
}

Fonts& fonts()
{
    static Fonts record;
    return record;
}

juce::Font makeFont (juce::Typeface::Ptr typeface, float height)
{
    // A typeface that could not be made falls back to the default face.
    if (typeface == nullptr)
        return juce::Font (height);

    return juce::Font (typeface).withHeight (height);
}

juce::Font font (float height, bool medium)
{
    return makeFont (medium ? fonts().interMedium : fonts().interRegular, height);
}

juce::Font captionFont (float height)
{
    return makeFont (fonts().interSemiBold, height).withExtraKerningFactor (0.1f);
}
} // namespace pelmora::theme
