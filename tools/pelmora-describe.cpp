// Loads a VST3 or LV2 bundle as a host does and prints what the host sees of it.
#include "hosting/HostedPlugin.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: pelmora-describe <path to a .vst3 or .lv2 bundle>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::String path = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).getFullPathName();

    const auto format = path.endsWithIgnoreCase (".lv2") ? pelmora::hosting::Format::lv2 : pelmora::hosting::Format::vst3;
    const pelmora::hosting::Bundle bundle { format, path };

    juce::String error;
    auto plugin = pelmora::hosting::load (bundle, 48000.0, 512, error);
    const auto description = pelmora::hosting::describe (bundle);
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
