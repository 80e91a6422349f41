// libFuzzer entry: the renderer's --state reader (pelmora-render), fed whatever a
// state file might hold.
#include "StateRestoreCheck.h"

#include "RenderSettings.h"

namespace
{
const juce::File& stateFile()
{
    static const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("pelmora-fuzz-" + juce::String (juce::Time::getHighResolutionTicks()) + ".state");
    return file;
}

void restoreThroughTheRenderer (pelmora::Processor& processor, const std::uint8_t* data, std::size_t size)
{
    stateFile().replaceWithData (data, size);
    pelmora::render::RenderOptions options;
    options.statePath = stateFile().getFullPathName();
    pelmora::render::applySettings (processor, options);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    pelmora::fuzz::checkStateRestore (data, size, restoreThroughTheRenderer);
    return 0;
}
