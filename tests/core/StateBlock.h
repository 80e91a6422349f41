#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace pelmora::test
{
// A state block as a host hands it back: the framework's binary wrapper (magic
// number, text length, the XML text, a terminating zero) around the given bytes.
inline juce::MemoryBlock stateBlock (const void* text, size_t numBytes)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) numBytes);
    out.write (text, numBytes);
    out.writeByte (0);
    return block;
}

inline juce::MemoryBlock stateBlock (const juce::String& xmlText)
{
    return stateBlock (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
}

inline juce::MemoryBlock stateBlock (const std::string& xmlText)
{
    return stateBlock (xmlText.data(), xmlText.size());
}

// The plug-in's root element around the given XML text.
inline std::string inRoot (const std::string& inside)
{
    return "<TWKPelmora>" + inside + "</TWKPelmora>";
}

inline std::string repeated (const std::string& text, int count)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}
} // namespace pelmora::test
