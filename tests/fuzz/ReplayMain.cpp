// Runs a fuzz target's check over files and folders of inputs, without libFuzzer:
// the seed corpus and every input that once found a fault run in the normal build.
#include <juce_core/juce_core.h>

#include <cstdint>
#include <iostream>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

int main (int argc, char** argv)
{
    juce::Array<juce::File> inputs;
    for (int i = 1; i < argc; ++i)
    {
        const juce::File path (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]));
        if (path.isDirectory())
        {
            for (const auto& file : path.findChildFiles (juce::File::findFiles, true))
                if (! file.getFileName().startsWithChar ('.'))
                    inputs.add (file);
        }
        else if (path.existsAsFile())
            inputs.add (path);
    }

    int replayed = 0;
    for (const auto& file : inputs)
    {
        juce::MemoryBlock data;
        if (! file.loadFileAsData (data))
        {
            std::cerr << "cannot read " << file.getFullPathName() << "\n";
            return 1;
        }
        LLVMFuzzerTestOneInput (static_cast<const std::uint8_t*> (data.getData()), data.getSize());
        ++replayed;
    }

    std::cout << replayed << " inputs replayed without a fault" << std::endl;
    return replayed > 0 ? 0 : 1;
}
