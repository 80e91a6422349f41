#pragma once

#include <juce_core/juce_core.h>

namespace pelmora::test
{
// A fresh folder in the temporary directory, deleted with everything in it at the end of the test.
class TestFolder
{
public:
    TestFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("pelmora-export-test", "", false))
    {
        folder.createDirectory();
    }

    ~TestFolder() { folder.deleteRecursively(); }

    const juce::File& get() const { return folder; }
    juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }

    // A path that can never be written: its parent is a plain file.
    juce::File unwritable (const juce::String& name) const
    {
        const auto blocker = folder.getChildFile ("blocker");
        blocker.replaceWithText ("not a folder");
        return blocker.getChildFile ("sub").getChildFile (name);
    }

private:
    juce::File folder;
};

inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
} // namespace pelmora::test
