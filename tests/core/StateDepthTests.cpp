// A saved state nested far deeper than the plug-in's own is ignored before JUCE's
// recursive XML reader can run out of stack on it; the scan that decides this never
// counts less than the real depth.
#include "core/ParameterIds.h"
#include "core/Processor.h"
#include "core/StateDepth.h"
#include "StateBlock.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
using test::stateBlock;

juce::String nested (int depth, const juce::String& inner = {})
{
    return juce::String::repeatedString ("<a>", depth) + inner + juce::String::repeatedString ("</a>", depth);
}

bool deeperThan (const juce::String& text, int limit)
{
    return nestsDeeperThan (text.toRawUTF8(), text.getNumBytesAsUTF8(), limit);
}
} // namespace

TEST (StateDepth, CountsElementsNotSelfClosedTagsQuotesOrMarkup)
{
    struct Case
    {
        const char* text;
        int depth;
    };
    const Case cases[] = {
        { R"(<TWKPelmora><PARAM id="pm_key" value="3"/><PARAM id="pm_bpm" value="90"/></TWKPelmora>)", 2 },
        { R"(<?xml version="1.0"?><!-- note --><r><a><b/></a></r>)", 3 },
        { R"(<r><a x="/>"><b y='/>'><c/></b></a></r>)", 4 },           // "/>" inside quotes closes nothing
        { R"(</a></a></a><r><a><b></b></a></r>)", 3 },                 // stray closing tags lower nothing below zero
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (deeperThan (c.text, c.depth)) << c.text;
        EXPECT_TRUE (deeperThan (c.text, c.depth - 1)) << c.text;
    }
}

TEST (StateDepth, ADeeplyNestedStateIsIgnoredAndAModeratelyNestedOneRestores)
{
    Processor processor;
    auto* key = processor.parameters.getParameter (ids::key);
    key->setValueNotifyingHost (key->convertTo0to1 (4.0f));

    // 200 000 levels: enough to overflow the stack of JUCE's reader on any platform.
    const auto deep = stateBlock ("<TWKPelmora><PARAM id=\"pm_key\" value=\"7\"/>" + nested (200000) + "</TWKPelmora>");
    processor.setStateInformation (deep.getData(), (int) deep.getSize());
    EXPECT_EQ (processor.currentSettings().key, 4);

    // Foreign elements nested a few levels inside a state of ours are still read past.
    const auto moderate = stateBlock ("<TWKPelmora><PARAM id=\"pm_key\" value=\"7\"/>" + nested (40) + "</TWKPelmora>");
    processor.setStateInformation (moderate.getData(), (int) moderate.getSize());
    EXPECT_EQ (processor.currentSettings().key, 7);
}
} // namespace pelmora
