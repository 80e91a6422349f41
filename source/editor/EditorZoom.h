#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The user's zoom of the editor window: the window's size over its size at
// 100 %, on top of whatever scale the host or the desktop gives it. The last
// zoom chosen is kept per user in a small settings file, never in a project.
namespace pelmora::zoom
{
inline constexpr float smallest = 0.75f;
inline constexpr float largest = 2.0f;

// What the zoom menu offers.
inline constexpr std::array<int, 6> menuPercentages { 75, 100, 125, 150, 175, 200 };

// A zoom within [smallest, largest]; anything else (not a number, out of range) is
// brought to the nearest end, or to 100 % when it is not a number at all.
float limited (float zoom) noexcept;

// <the user's configuration folder>/TWK Pelmora/Editor.settings
juce::File defaultSettingsFile();

// The remembered zoom in its settings file. No file means nothing is kept:
// every editor opens at 100 %. The file is written only when the zoom changes,
// half a second after the last change and when the memory goes.
class Memory
{
public:
    explicit Memory (const juce::File& settingsFile);

    float recalled() const;
    void remember (float zoom);

private:
    std::unique_ptr<juce::PropertiesFile> settings;
};

// Keeps a window's shape (its size at 100 % times a zoom) while the user
// drags its corner, between the smallest zoom and the largest that
// largestZoom() allows, asked again whenever a drag starts (the screen the
// window is on may have changed).
class Constrainer : public juce::ComponentBoundsConstrainer
{
public:
    Constrainer (juce::Rectangle<int> sizeAtOne, std::function<float()> largestZoom);

    void resizeStart() override;

private:
    void limitTo (float largestZoom);

    juce::Rectangle<int> size;
    std::function<float()> largestAllowed;
};
} // namespace pelmora::zoom
