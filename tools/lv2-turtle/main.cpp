// pelmora-lv2-turtle: writes the LV2 bundle's Turtle files (manifest.ttl, dsp.ttl,
// ui.ttl) from the plug-in's own port table, which the parameter table fills, so
// the bundle describes exactly the ports the module has. The build runs it after
// linking the module.
#include "lv2/ports/Turtle.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 6)
    {
        std::cerr << "usage: pelmora-lv2-turtle <bundle folder> <module file name> <version> <maker> <maker's homepage>\n";
        return 2;
    }

    const juce::File bundle (juce::String::fromUTF8 (argv[1]));
    const pelmora::lv2::BundleIdentity identity { juce::String::fromUTF8 (argv[2]), argv[3],
                                                  juce::String::fromUTF8 (argv[4]), argv[5] };
    const auto files = pelmora::lv2::turtleFor (pelmora::lv2::bundlePlugins(), identity);

    if (! bundle.createDirectory())
    {
        std::cerr << "cannot make " << bundle.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& [name, text] : { std::pair { "manifest.ttl", &files.manifest },
                                      std::pair { "dsp.ttl", &files.plugins },
                                      std::pair { "ui.ttl", &files.uis } })
    {
        const auto file = bundle.getChildFile (name);
        if (! file.replaceWithText (*text, false, false, "\n"))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }
    return 0;
}
