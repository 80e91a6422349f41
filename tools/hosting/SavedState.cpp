#include "SavedState.h"
#include "Vst3HostState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace pelmora::hosting
{
namespace
{
// "<…:StateString> "…"": the plug-in's block as JUCE's base64 text
juce::MemoryBlock fromLv2State (const juce::String& turtle)
{
    const auto key = turtle.indexOf ("StateString>");
    const auto open = key < 0 ? -1 : turtle.indexOfChar (key, '"');
    const auto close = open < 0 ? -1 : turtle.indexOfChar (open + 1, '"');
    juce::MemoryBlock block;
    if (close < 0 || ! block.fromBase64Encoding (turtle.substring (open + 1, close)))
        return {};
    return block;
}
} // namespace

juce::MemoryBlock pluginStateBlock (const juce::MemoryBlock& hostState)
{
    // JUCE's VST3 host state is a JUCE state block; an LV2 host's is Turtle text
    if (juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()) != nullptr)
        return componentStateIn (hostState);
    return fromLv2State (hostState.toString());
}
} // namespace pelmora::hosting
