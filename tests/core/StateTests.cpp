#include "ParameterAccess.h"
#include "processor/Processor.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pelmora
{
namespace
{
using test::setPlain;

float plain (Processor& p, const char* id)
{
    return p.parameters.getRawParameterValue (id)->load();
}

juce::MemoryBlock save (Processor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

juce::MemoryBlock blockFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

std::vector<float> allValues (Processor& p)
{
    std::vector<float> values;
    for (auto* id : ids::all)
        values.push_back (plain (p, id));
    return values;
}

void changeSomeValues (Processor& p)
{
    setPlain (p, ids::kickOn, 0.0f);
    setPlain (p, ids::stabSound, 6.0f);
    setPlain (p, ids::hatsPattern, 2.0f);
    setPlain (p, ids::clapLevel, -12.3f);
    setPlain (p, ids::chords, 4.0f);
    setPlain (p, ids::key, 2.0f);
    setPlain (p, ids::bars, 0.0f);
    setPlain (p, ids::swing, 42.0f);
    setPlain (p, ids::space, 70.0f);
    setPlain (p, ids::bpm, 131.0f);
    setPlain (p, ids::lights, 1.0f);
    setPlain (p, ids::volume, 2.5f);
}
} // namespace

TEST (State, AFreshInstanceSavesTheDefaultsInTheXmlBlock)
{
    Processor p;
    const auto block = save (p);

    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)), (size_t) length);
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TWKPelmora"));
    EXPECT_EQ (xml->getNumChildElements(), 24);
    EXPECT_EQ (xml->getNumAttributes(), 0);

    std::map<juce::String, double> values;
    for (auto* param : xml->getChildIterator())
    {
        EXPECT_TRUE (param->hasTagName ("PARAM"));
        EXPECT_EQ (param->getNumAttributes(), 2);
        values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");
    }
    EXPECT_EQ (values.size(), 24u);
    EXPECT_DOUBLE_EQ (values["pm_key"], 9.0);
    EXPECT_DOUBLE_EQ (values["pm_bpm"], 124.0);
    EXPECT_DOUBLE_EQ (values["pm_volume"], -4.0);
    EXPECT_DOUBLE_EQ (values["pm_stab_sound"], 2.0);
    EXPECT_DOUBLE_EQ (values["pm_kick_on"], 1.0);
}

TEST (State, RestoringIntoAnotherInstanceGivesEqualRecords)
{
    Processor source, target;
    changeSomeValues (source);
    const auto block = save (source);
    target.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (allValues (target), allValues (source));
    EXPECT_TRUE (target.currentSettings() == source.currentSettings());
    EXPECT_EQ (target.currentSettings().levelDb, source.currentSettings().levelDb);
    EXPECT_EQ (target.currentMix().levelDb, source.currentMix().levelDb);
    EXPECT_FLOAT_EQ (target.currentMix().space, source.currentMix().space);
    EXPECT_FLOAT_EQ (target.currentMix().volumeDb, source.currentMix().volumeDb);

    const auto again = save (target);
    EXPECT_EQ (again, block) << "a restored state saves back byte for byte";
}

TEST (State, MissingEntriesTakeTheirDefaultsAndUnknownOnesAreIgnored)
{
    Processor p;
    changeSomeValues (p);
    const auto block = blockFromXml (R"(<TWKPelmora><PARAM id="pm_key" value="3"/><PARAM id="pm_bogus" value="5"/>)"
                                     R"(<PARAM id="pm_bpm"/><PARAM id="pm_volume" value="99"/></TWKPelmora>)");
    p.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (plain (p, ids::key), 3.0f);
    EXPECT_FLOAT_EQ (plain (p, ids::swing), 15.0f);
    EXPECT_FLOAT_EQ (plain (p, ids::bpm), 124.0f);
    EXPECT_FLOAT_EQ (plain (p, ids::kickOn), 1.0f);
    EXPECT_FLOAT_EQ (plain (p, ids::volume), 6.0f) << "a value beyond the range is clamped to it";
}

TEST (State, ValuesThatAreNotNumbersFallBackToDefaults)
{
    Processor p;
    const auto block = blockFromXml (R"(<TWKPelmora><PARAM id="pm_space" value="nan"/><PARAM id="pm_swing" value="inf"/>)"
                                     R"(<PARAM id="pm_volume" value="-inf"/><PARAM id="pm_key" value="banana"/></TWKPelmora>)");
    p.setStateInformation (block.getData(), (int) block.getSize());

    for (auto* id : ids::all)
        EXPECT_TRUE (std::isfinite (plain (p, id))) << id;
    EXPECT_FLOAT_EQ (plain (p, ids::space), 25.0f);
    EXPECT_FLOAT_EQ (plain (p, ids::swing), 15.0f);
    EXPECT_FLOAT_EQ (plain (p, ids::volume), -4.0f);
    EXPECT_FLOAT_EQ (plain (p, ids::key), 9.0f) << "text that is not a number reads as no value";
}

TEST (State, BlocksThatAreNotOurStateChangeNothing)
{
    Processor p;
    changeSomeValues (p);
    const auto before = allValues (p);

    std::vector<juce::MemoryBlock> blocks;
    blocks.push_back ({});
    blocks.push_back (juce::MemoryBlock ("VC2!", 4));
    blocks.push_back (juce::MemoryBlock ("VC2!\0\0\0\0", 8));
    blocks.push_back (blockFromXml ("<OtherPlugin><PARAM id=\"pm_key\" value=\"1\"/></OtherPlugin>"));
    blocks.push_back (juce::MemoryBlock ("garbage that is no state at all", 31));

    juce::MemoryBlock notXml;
    notXml.append ("VC2!", 4);
    const juce::uint32 length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 16);
    notXml.append (&length, 4);
    notXml.append ("this is not xml\0", 17);
    blocks.push_back (notXml);

    juce::MemoryBlock topBit;
    topBit.append ("VC2!", 4);
    const juce::uint32 huge = 0x80000010;
    topBit.append (&huge, 4);
    topBit.append ("<TWKPelmora/>", 13);
    blocks.push_back (topBit);

    juce::Random random (99);
    for (int i = 0; i < 200; ++i)
    {
        juce::MemoryBlock noise ((size_t) random.nextInt (300));
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        if (i % 2 == 0 && noise.getSize() >= 4)
            std::memcpy (noise.getData(), "VC2!", 4);
        blocks.push_back (noise);
    }

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        p.setStateInformation (blocks[i].getData(), (int) blocks[i].getSize());
        ASSERT_EQ (allValues (p), before) << "block " << i;
    }
    p.setStateInformation (nullptr, 100);
    EXPECT_EQ (allValues (p), before);
}

TEST (State, ALengthFieldLargerThanTheBlockReadsWhatIsThere)
{
    Processor p;
    const juce::String xml = R"(<TWKPelmora><PARAM id="pm_key" value="4"/></TWKPelmora>)";
    juce::MemoryBlock block;
    block.append ("VC2!", 4);
    const juce::uint32 length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 5000);
    block.append (&length, 4);
    block.append (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (plain (p, ids::key), 4.0f);
}
} // namespace pelmora
