#include "ExportFiles.h"

namespace pelmora
{
std::unique_ptr<juce::FileOutputStream> openFreshFile (const juce::File& file, int bufferSize)
{
    if (file == juce::File() || file.isDirectory())
        return nullptr;

    if (! file.getParentDirectory().createDirectory().wasOk())
        return nullptr;

    if (file.existsAsFile() && ! file.deleteFile())
        return nullptr;

    return file.createOutputStream ((size_t) bufferSize); // null when it did not open
}
} // namespace pelmora
