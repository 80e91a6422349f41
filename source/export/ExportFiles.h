#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace pelmora
{
// Opens an output stream on a new, empty file: creates the missing parent folders
// and deletes an older file of that name first. Returns null when any of that fails
// (so an older file is never appended to).
std::unique_ptr<juce::FileOutputStream> openFreshFile (const juce::File& file, int bufferSize);
} // namespace pelmora
