// After a restore the next save writes exactly the parameters' values: one PARAM per
// parameter, in range, whatever odd entries the restored block carried.
#include "processor/Processor.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

namespace pelmora
{
TEST (StateCanonical, ASaveAfterAnOddRestoreHoldsExactlyTheParameterValues)
{
    const juce::String odd = R"(<TWKPelmora>
        <PARAM id="pm_stab_sound" value="15"/>
        <PARAM id="pm_stab_sound" value="3"/>
        <PARAM id="pm_swing" value="33.4"/>
        <PARAM id="pm_volume" value="1e30"/>
        <PARAM id="pm_key" value="nan"/>
        <PARAM id="pm_unknown" value="5"/>
    </TWKPelmora>)";
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (odd), block);

    Processor processor;
    processor.setStateInformation (block.getData(), (int) block.getSize());

    juce::MemoryBlock saved, again;
    processor.getStateInformation (saved);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), ids::numParameters);

    for (auto* element : xml->getChildIterator())
    {
        EXPECT_TRUE (element->hasTagName ("PARAM"));
        const auto id = element->getStringAttribute ("id");
        const auto plain = processor.parameters.getRawParameterValue (id)->load();
        EXPECT_EQ ((float) element->getDoubleAttribute ("value"), plain) << id;
    }

    const auto settings = processor.currentSettings();
    EXPECT_EQ (settings.sound[3], 7); // the first PARAM of that ID, clamped
    EXPECT_EQ (settings.key, 9);      // not a number: the default
    EXPECT_EQ (settings.bars, 4);     // no entry: the default
    EXPECT_FLOAT_EQ (settings.swing, 0.33f);
    EXPECT_EQ (processor.currentMix().volumeDb, 6.0f);

    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    processor.getStateInformation (again);
    EXPECT_EQ (saved, again);
}
} // namespace pelmora
