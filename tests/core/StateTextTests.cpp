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
} // namespace pelmora
