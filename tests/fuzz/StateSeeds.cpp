// Writes real saved states of the plug-in into a folder, and the same states with what
// a later version may add (attributes, elements, comments): the fuzzers' seed corpus.
// pelmora-state-seeds <folder>
#include "processor/Processor.h"
#include "vocabulary/ParameterIds.h"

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

// A state block around any XML text, as the plug-in frames its own.
juce::MemoryBlock blockOf (const juce::String& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    out.flush();
    return block;
}

juce::String singleLine (const juce::XmlElement& xml)
{
    return xml.toString (juce::XmlElement::TextFormat().singleLine());
}

// Writes the block, which must restore exactly the processor's values.
bool writeLater (pelmora::Processor& processor, const juce::File& folder, const juce::String& name, const juce::String& text)
{
    const auto block = blockOf (text);
    pelmora::Processor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    juce::MemoryBlock expected, got;
    processor.getStateInformation (expected);
    restored.getStateInformation (got);
    if (got != expected)
    {
        std::cerr << name << " does not restore the values it holds\n";
        return false;
    }
    return folder.getChildFile (name + ".state").replaceWithData (block.getData(), block.getSize());
}

// The processor's state with what a later version may write around its entries.
bool writeLaterShapes (pelmora::Processor& processor, const juce::File& folder, const juce::String& name)
{
    const auto xml = processor.parameters.copyState().createXml();

    auto rootAttribute = *xml;
    rootAttribute.setAttribute ("version", "1.3.0");

    auto elements = *xml;
    auto* view = elements.createNewChildElement ("VIEW");
    view->setAttribute ("zoom", 1.5);
    auto* panel = view->createNewChildElement ("PANEL");
    panel->setAttribute ("name", "Kick & Clap");
    panel->addTextElement ("notes");
    auto* nested = panel->createNewChildElement ("PARAM");
    nested->setAttribute ("id", pelmora::ids::key);
    nested->setAttribute ("value", 5);
    elements.insertChildElement (new juce::XmlElement ("PARTS"), 0);

    auto entryAttributes = *xml;
    for (auto* entry : entryAttributes.getChildIterator())
    {
        entry->setAttribute ("automation", "latch");
        entry->createNewChildElement ("LANE")->setAttribute ("points", 0);
    }

    const auto comments = singleLine (*xml)
                              .replace ("<TWKPelmora>", "<!-- saved by 1.3.0 --><TWKPelmora>")
                              .replace ("<PARAM", "<!-- entry --><PARAM")
                              .replace ("/>", "><!-- in --></PARAM>");
    const auto all = singleLine (entryAttributes)
                         .replace ("<TWKPelmora>", R"(<!-- 1.3.0 --><TWKPelmora version="1.3.0"><VIEW zoom="1.5"><!-- v --><PARAM id="pm_key" value="5"/></VIEW>)");

    return writeLater (processor, folder, name + "-root-attribute", singleLine (rootAttribute))
        && writeLater (processor, folder, name + "-unknown-elements", singleLine (elements))
        && writeLater (processor, folder, name + "-entry-attributes", singleLine (entryAttributes))
        && writeLater (processor, folder, name + "-comments", comments)
        && writeLater (processor, folder, name + "-all", all);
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

    {
        pelmora::Processor processor;
        juce::Random random (5);
        processor.randomise (random);
        processor.parameters.getParameter (pelmora::ids::key)->setValueNotifyingHost (0.0f);
        if (! writeLaterShapes (processor, folder, "later"))
            return 1;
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
