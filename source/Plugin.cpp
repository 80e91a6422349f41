// The plug-in itself, on top of everything else: the processor with its editor,
// made for the host by the plug-in wrapper.
#include "editor/Editor.h"
#include "processor/Processor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new pelmora::Processor ([] (pelmora::Processor& processor) { return new pelmora::Editor (processor); });
}
