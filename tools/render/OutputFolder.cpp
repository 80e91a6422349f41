#include "OutputFolder.h"

namespace pelmora::render
{
juce::String prepareOutputFolder (const juce::File& folder, const juce::String& asGiven)
{
    const auto argument = "--out " + asGiven + ": ";

    if (folder.existsAsFile())
        return argument + "is a file, not a folder";
    if (! folder.createDirectory().wasOk() || ! folder.isDirectory())
        return argument + "cannot create the folder";
    if (! folder.hasWriteAccess())
        return argument + "the folder is not writable";

    return {};
}
} // namespace pelmora::render
