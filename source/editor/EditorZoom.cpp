#include "EditorZoom.h"

#include <cmath>

namespace pelmora::zoom
{
namespace
{
constexpr const char* zoomKey = "zoom";

juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Editor";
    options.filenameSuffix = ".settings";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 500;
    return options;
}
} // namespace

float limited (float zoom) noexcept
{
    return std::isnan (zoom) ? 1.0f : juce::jlimit (smallest, largest, zoom);
}

juce::File defaultSettingsFile()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#if JUCE_MAC
    folder = folder.getChildFile ("Application Support");
#endif
    return folder.getChildFile ("TWK Pelmora").getChildFile ("Editor.settings");
}

Memory::Memory (const juce::File& settingsFile)
{
    if (settingsFile != juce::File())
        settings = std::make_unique<juce::PropertiesFile> (settingsFile, settingsOptions());
}

float Memory::recalled() const
{
    return settings != nullptr ? limited ((float) settings->getDoubleValue (zoomKey, 1.0)) : 1.0f;
}

void Memory::remember (float zoom)
{
    // a window opened at the zoom it remembers writes nothing
    if (settings == nullptr || std::abs (zoom - recalled()) < 1.0e-4f)
        return;
    settings->setValue (zoomKey, (double) zoom);
}

Constrainer::Constrainer (juce::Rectangle<int> sizeAtOne, std::function<float()> largestZoom)
    : size (sizeAtOne), largestAllowed (std::move (largestZoom))
{
    setFixedAspectRatio ((double) size.getWidth() / (double) size.getHeight());
    limitTo (largest);
}

void Constrainer::resizeStart()
{
    limitTo (largestAllowed != nullptr ? largestAllowed() : largest);
}

void Constrainer::limitTo (float largestZoom)
{
    const auto at = [this] (float zoom) { return (size.toFloat() * zoom).toNearestInt(); };
    const auto low = at (smallest), high = at (juce::jlimit (smallest, largest, largestZoom));
    setSizeLimits (low.getWidth(), low.getHeight(), high.getWidth(), high.getHeight());
}
} // namespace pelmora::zoom
