#pragma once

#include "engine/GrooveSettings.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace pelmora::render
{
// One file to write: which part (0 = loop, 1..4 = a single part) in which format.
struct PlannedFile
{
    juce::File file;
    int part = 0;
    bool wav = true;
};

// What every file of one run is rendered from.
struct RenderJob
{
    GrooveSettings settings;
    GrooveMix mix;
    double bpm = 124.0;
    double sampleRate = 48000.0;
    std::vector<PlannedFile> files;
};

// The files for these parts and formats in `folder`, named as the plug-in names its exports.
std::vector<PlannedFile> planFiles (const juce::File& folder, const std::vector<int>& parts, bool wav, bool midi,
                                    const GrooveSettings& settings, double bpm);

// Writes one planned file; false when it could not be written.
bool writePlannedFile (const RenderJob& job, const PlannedFile& planned);

// Writes every planned file in order, calling `progress` (index, file) before each
// and `written` after each success. Returns the first file that failed, or an empty File.
juce::File writeAll (const RenderJob& job,
                     const std::function<void (size_t, const PlannedFile&)>& progress,
                     const std::function<void (const juce::File&)>& written);
} // namespace pelmora::render
