// pelmora-stage-pictures: renders the stage and the editor in their fixed scenes
// and writes one PNG per scene into the given folder (the reference pictures
// the stage's tests compare against live in tests/stage/reference).
// Run under a display: xvfb-run -a build/tools/pelmora-stage-pictures <folder> [scene...]
#include "support/StageScenes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: pelmora-stage-pictures <folder> [scene...]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "pelmora-stage-pictures: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    juce::StringArray wanted;
    for (int i = 2; i < argc; ++i)
        wanted.add (juce::String::fromUTF8 (argv[i]));

    for (const auto& scene : pelmora::stageScenes::all())
    {
        if (! wanted.isEmpty() && ! wanted.contains (scene.name))
            continue;

        // every scene is opaque: no alpha channel in the file
        const auto image = scene.render (pelmora::stageScenes::Painting::lastFrameOnly).convertedToFormat (juce::Image::RGB);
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
