// pelmora-stage-pictures: renders the stage and the editor in their fixed scenes
// and writes one PNG per scene into the given folder (the reference pictures
// the stage's tests compare against live in tests/stage/reference). --scale S
// renders them as a screen of S times the density shows them.
// Run under a display: xvfb-run -a build/tools/pelmora-stage-pictures [--scale S] <folder> [scene...]
#include "support/StageScenes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    float scale = 1.0f;
    if (arguments.size() >= 2 && arguments[0] == "--scale")
    {
        scale = juce::jlimit (0.5f, 4.0f, arguments[1].getFloatValue());
        arguments.removeRange (0, 2);
    }

    if (arguments.isEmpty())
    {
        std::cerr << "usage: pelmora-stage-pictures [--scale S] <folder> [scene...]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[0]);
    if (! folder.createDirectory())
    {
        std::cerr << "pelmora-stage-pictures: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const juce::StringArray wanted (arguments.begin() + 1, arguments.size() - 1);

    for (const auto& scene : pelmora::stageScenes::all())
    {
        if (! wanted.isEmpty() && ! wanted.contains (scene.name))
            continue;

        // every scene is opaque: no alpha channel in the file
        const auto image = scene.render ({ pelmora::stageScenes::Painting::lastFrameOnly, scale }).convertedToFormat (juce::Image::RGB);
        auto file = folder.getChildFile (juce::String (scene.name) + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
        {
            std::cerr << "pelmora-stage-pictures: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}
