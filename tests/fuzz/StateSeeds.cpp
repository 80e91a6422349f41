// Writes real saved states of the plug-in into a folder: the fuzzers' seed corpus.
// pelmora-state-seeds <folder>
#include "core/ParameterIds.h"
#include "core/Processor.h"

#include <iostream>

namespace
{
void setAll (pelmora::Processor& processor, float normalised)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (normalised);
}

void write (pelmora::Processor& processor, const juce::File& folder, const juce::String& name)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    folder.getChildFile (name + ".state").replaceWithData (state.getData(), state.getSize());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: pelmora-state-seeds <folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    {
        pelmora::Processor processor;
        write (processor, folder, "defaults");
        setAll (processor, 0.0f);
        write (processor, folder, "all-minimum");
        setAll (processor, 1.0f);
        write (processor, folder, "all-maximum");
    }

    for (int seed = 1; seed <= 4; ++seed)
    {
        pelmora::Processor processor;
        juce::Random random (seed);
        processor.randomise (random);
        for (auto* parameter : processor.getParameters())
            if (random.nextBool())
                parameter->setValueNotifyingHost (random.nextFloat());
        write (processor, folder, "random-" + juce::String (seed));
    }

    std::cout << "seed states written to " << folder.getFullPathName() << std::endl;
    return 0;
}
