#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// The bundles the hosted tests load: those the build made, unless PELMORA_VST3_BUNDLE
// and PELMORA_LV2_BUNDLE in the environment point at other copies (the release check
// loads those its archive installed).
namespace pelmora::test
{
inline juce::String bundlePath (const char* variable, const char* built)
{
    const char* given = std::getenv (variable);
    return juce::String (given != nullptr && *given != 0 ? given : built);
}

inline juce::String vst3BundlePath() { return bundlePath ("PELMORA_VST3_BUNDLE", PELMORA_VST3_BUNDLE); }
inline juce::String lv2BundlePath() { return bundlePath ("PELMORA_LV2_BUNDLE", PELMORA_LV2_BUNDLE); }
} // namespace pelmora::test
