// libFuzzer entry: the renderer's --state reader (pelmora-render), fed whatever a
// state file might hold.
#include "StateRestoreCheck.h"

#include "RenderSettings.h"

#include "core/ParameterTable.h"
#include "processor/Processor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
const juce::File& stateFile()
{
    static const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("pelmora-fuzz-" + juce::String (juce::Time::getHighResolutionTicks()) + ".state");
    return file;
}

// Every value the reader gives is one the parameter could hold: finite, in range, on its step.
void checkHeld (const pelmora::ParameterValues& values)
{
    const auto& table = pelmora::parameterTable();
    for (size_t i = 0; i < values.size(); ++i)
    {
        const float v = values[i];
        if (! std::isfinite (v) || table[i].held (v) != v)
        {
            std::fprintf (stderr, "renderer state fault: %s reads %g\n", table[i].id, (double) v);
            std::abort();
        }
    }
}

// The renderer's values then go into a processor, whose state and audio the shared checks look at.
void restoreThroughTheRenderer (pelmora::Processor& processor, const std::uint8_t* data, std::size_t size)
{
    stateFile().replaceWithData (data, size);
    pelmora::render::RenderOptions options;
    options.statePath = stateFile().getFullPathName();

    auto values = pelmora::defaultValues();
    if (pelmora::render::applySettings (values, options).isNotEmpty())
        return;
    checkHeld (values);

    for (size_t i = 0; i < values.size(); ++i)
        if (auto* parameter = processor.parameters.getParameter (pelmora::ids::all[i]))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (values[i]));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    pelmora::fuzz::checkStateRestore (data, size, restoreThroughTheRenderer);
    return 0;
}
