// A saved state whose XML text is not well-formed UTF-8 is ignored: JUCE's reader
// would decode a malformed sequence near the end of the text past its buffer.
#include "core/ParameterIds.h"
#include "core/Processor.h"
#include "StateBlock.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
juce::MemoryBlock stateBlock (const juce::MemoryBlock& text)
{
    return test::stateBlock (text.getData(), text.getSize());
}

juce::MemoryBlock utf8 (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}
} // namespace

TEST (StateText, MalformedUtf8IsIgnoredAndWellFormedNonAsciiIsRead)
{
    Processor processor;
    auto* key = processor.parameters.getParameter (ids::key);
    key->setValueNotifyingHost (key->convertTo0to1 (4.0f));

    // The lead byte of a four-byte sequence followed by no continuation bytes.
    const auto bad = stateBlock (utf8 ("<TWKPelmora><PARAM id=\"pm_key\" value=\"7\"/>\xf4</TWKPelmora>"));
    processor.setStateInformation (bad.getData(), (int) bad.getSize());
    EXPECT_EQ (processor.currentSettings().key, 4);

    const auto good = stateBlock (utf8 ("<TWKPelmora><PARAM id=\"pm_key\" value=\"7\"/><note text=\"caf\xc3\xa9\"/></TWKPelmora>"));
    processor.setStateInformation (good.getData(), (int) good.getSize());
    EXPECT_EQ (processor.currentSettings().key, 7);
}

TEST (StateText, AProcessingInstructionInsideTheElementsIsIgnored)
{
    Processor processor;
    auto* key = processor.parameters.getParameter (ids::key);
    key->setValueNotifyingHost (key->convertTo0to1 (4.0f));

    // JUCE's reader would never return from this one.
    const auto hanging = stateBlock (utf8 (R"(<TWKPelmora><PARAM id="pm_key" value="7"/><PARAM id="pm_swing" valu<?xml version="1.0"?>e="0"/></TWKPelmora>)"));
    processor.setStateInformation (hanging.getData(), (int) hanging.getSize());
    EXPECT_EQ (processor.currentSettings().key, 4);

    const auto declared = stateBlock (utf8 (R"(<?xml version="1.0" encoding="UTF-8"?> <TWKPelmora><PARAM id="pm_key" value="7"/></TWKPelmora>)"));
    processor.setStateInformation (declared.getData(), (int) declared.getSize());
    EXPECT_EQ (processor.currentSettings().key, 7);
}
TEST (StateText, ATextEndingInAHexCharacterReferenceIsIgnored)
{
    // JUCE's reader skips the character after a broken "&#x" reference: at the end of
    // the text that is the terminating zero, and it reads on past its buffer.
    for (const char* ending : { "&#x", "&#X4", "&#x0041", "&#x12345678" })
    {
        Processor processor;
        auto* key = processor.parameters.getParameter (ids::key);
        key->setValueNotifyingHost (key->convertTo0to1 (4.0f));

        const auto bad = stateBlock (utf8 ((std::string (R"(<TWKPelmora><PARAM id="pm_key" value="7"/><PARAM id=")") + ending).c_str()));
        processor.setStateInformation (bad.getData(), (int) bad.getSize());
        EXPECT_EQ (processor.currentSettings().key, 4) << ending;
    }

    // A complete reference anywhere, and a broken one followed by more text, are read.
    Processor processor;
    const auto good = stateBlock (utf8 (R"(<TWKPelmora><PARAM id="pm_key" value="7" note="&#x41;&#xZ"/></TWKPelmora>)"));
    processor.setStateInformation (good.getData(), (int) good.getSize());
    EXPECT_EQ (processor.currentSettings().key, 7);
}

TEST (StateText, AValueWithAnExponentTooLongToReadTakesTheDefault)
{
    // JUCE's number reader gathers the exponent in an int: ten digits overflow it.
    const std::pair<const char*, int> cases[] = {
        { "7", 7 },          { "7e0", 7 },          { "0.7e0001", 7 },  { "7E+00000", 7 }, { "70e-1", 7 },
        { "7e12345", 9 },    { "5.21e308762939453", 9 }, { "7e-99999", 9 }, { "1e99999999999", 9 },
    };
    for (const auto& [value, expectedKey] : cases)
    {
        Processor processor;
        auto* key = processor.parameters.getParameter (ids::key);
        key->setValueNotifyingHost (key->convertTo0to1 (4.0f));

        const auto block = stateBlock (utf8 ((std::string (R"(<TWKPelmora><PARAM id="pm_key" value=")") + value + R"("/></TWKPelmora>)").c_str()));
        processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (processor.currentSettings().key, expectedKey) << value;
    }
}
} // namespace pelmora
