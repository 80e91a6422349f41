// Loads a VST3 bundle as a host does and prints what the host sees of it.
#include "hosting/HostedPlugin.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: pelmora-describe <path to .vst3 bundle>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::String path = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).getFullPathName();

    juce::String error;
    auto plugin = pelmora::hosting::loadVst3 (path, 48000.0, 512, error);
    const auto description = pelmora::hosting::describeVst3 (path);
    if (plugin == nullptr || description == nullptr)
    {
        std::cerr << "could not load " << path << ": " << error << "\n";
        return 1;
    }

    std::cout << "Plug-in:    " << description->name << "\n"
              << "Maker:      " << description->manufacturerName << "\n"
              << "Version:    " << description->version << "\n"
              << "Category:   " << description->category << (description->isInstrument ? " (instrument)" : "") << "\n"
              << "Outputs:    " << description->numOutputChannels << " channels, inputs: " << description->numInputChannels << "\n"
              << "Parameters:\n";

    for (auto* parameter : plugin->getParameters())
        std::cout << "  " << parameter->getName (64) << " = " << parameter->getCurrentValueAsText() << "\n";

    return 0;
}
