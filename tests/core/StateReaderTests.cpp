// A restore reads the state block the plug-in writes, and what a later version may
// add to it (attributes, elements, comments), within limits; any other block changes
// nothing.
#include "core/StateReader.h"
#include "processor/Processor.h"
#include "StateBlock.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
using test::inRoot;
using test::repeated;

juce::MemoryBlock bytes (const std::string& text)
{
    return test::stateBlock (text);
}

std::string withKey (const std::string& value)
{
    return R"(<TWKPelmora><PARAM id="pm_key" value=")" + value + R"("/></TWKPelmora>)";
}

// The key a processor whose key is E (4) has after restoring the block.
int keyAfterRestoring (const juce::MemoryBlock& block)
{
    Processor processor;
    auto* key = processor.parameters.getParameter (ids::key);
    key->setValueNotifyingHost (key->convertTo0to1 (4.0f));
    processor.setStateInformation (block.getData(), (int) block.getSize());
    return processor.currentSettings().key;
}

std::string nested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

std::string manyEntries (int count)
{
    return inRoot (repeated (R"(<PARAM id="pm_key" value="7"/>)", count));
}
} // namespace

TEST (StateReader, ReadsTheBlocksThePluginWritesWithTheirValues)
{
    struct Case
    {
        const char* label;
        std::string text;
        int key;
    };
    const Case cases[] = {
        { "bare", withKey ("7"), 7 },
        { "declaration and spaces", R"(<?xml version="1.0" encoding="UTF-8"?> <TWKPelmora> <PARAM id="pm_key" value="7"/> </TWKPelmora>)", 7 },
        { "lines", "<TWKPelmora>\n  <PARAM id=\"pm_key\" value=\"7\"/>\r\n</TWKPelmora>\n", 7 },
        { "attributes in the other order", R"(<TWKPelmora><PARAM value="7" id="pm_key"></PARAM></TWKPelmora>)", 7 },
        { "decimal forms", withKey ("7.0"), 7 },
        { "exponent", withKey ("0.7e0001"), 7 },
        { "exponent with sign and zeros", withKey ("7E+00000"), 7 },
        { "negative exponent", withKey ("70e-1"), 7 },
        { "leading plus", withKey ("+7"), 7 },
        { "fraction only", withKey (".7e1"), 7 },
        { "first of repeated entries", R"(<TWKPelmora><PARAM id="pm_key" value="7"/><PARAM id="pm_key" value="2"/></TWKPelmora>)", 7 },
        { "unknown entry", R"(<TWKPelmora><PARAM id="pm_bogus" value="1"/><PARAM id="pm_key" value="7"/></TWKPelmora>)", 7 },
        { "out of range", withKey ("70"), 11 },
        { "no value", R"(<TWKPelmora><PARAM id="pm_key"/></TWKPelmora>)", 9 },
        { "not a number", withKey ("nan"), 9 },
        { "infinite", withKey ("inf"), 9 },
        { "a word", withKey ("banana"), 9 },
        { "empty", withKey (""), 9 },
        { "hexadecimal", withKey ("0x7"), 9 },
        { "beyond a double", withKey ("7e12345"), 9 },
        { "exponent too long", withKey ("1e99999999999"), 9 },
        { "below a double", withKey ("7e-99999"), 9 },
        { "no entries", "<TWKPelmora/>", 9 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keyAfterRestoring (bytes (c.text)), c.key) << c.label;
}

// A later version may add attributes, elements and comments: what this one knows
// comes back, the rest is read past, up to the limits of nesting and element count.
TEST (StateReader, ReadsPastWhatALaterVersionAdds)
{
    const std::string entry = R"(<PARAM id="pm_key" value="7"/>)";
    struct Case
    {
        const char* label;
        std::string text;
        int key;
    };
    const Case cases[] = {
        { "attributes on the root and an entry", R"(<TWKPelmora version="1.3.0" xmlns:x="urn:x"><PARAM x:unit="st" id="pm_key" value="7" note="&quot;"/></TWKPelmora>)", 7 },
        { "an element with everything a skipped one may hold",
          inRoot (R"(<VIEW zoom="1.5"><PANEL name="Rock &amp; Roll &#233;">text<![CDATA[ <PARAM/> ]]><?later this?><!-- x --></PANEL></VIEW>)" + entry), 7 },
        { "an element inside an entry", inRoot (R"(<PARAM id="pm_key" value="7"><LANE points="3"><POINT/></LANE></PARAM>)"), 7 },
        { "comments everywhere", R"(<!-- a --><TWKPelmora><!-- b --><PARAM id="pm_key" value="7"><!-- c --></PARAM></TWKPelmora><!-- d -->)", 7 },
        { "an entry inside another element is not ours", inRoot (R"(<PRESET><PARAM id="pm_key" value="2"/></PRESET>)" + entry), 7 },
        { "only an entry inside another element", inRoot (R"(<PRESET><PARAM id="pm_key" value="2"/></PRESET>)"), 9 },
        { "an entry inside an entry is not ours", inRoot (R"(<PARAM id="pm_swing" value="20"><PARAM id="pm_key" value="2"/></PARAM>)" + entry), 7 },
        { "nested as deep as the reader allows", inRoot (entry + nested (31)), 7 },
        { "as many elements as the reader allows", inRoot (entry + repeated ("<a/>", 1022)), 7 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keyAfterRestoring (bytes (c.text)), c.key) << c.label;
}

// Each was once, or could be, a way into a general XML reader's faults; none is a
// block the plug-in writes.
TEST (StateReader, AnyOtherBlockChangesNothing)
{
    const std::string entry = R"(<PARAM id="pm_key" value="7"/>)";
    struct Case
    {
        const char* label;
        std::string text;
    };
    const Case cases[] = {
        { "another root", R"(<OtherPlugin><PARAM id="pm_key" value="7"/></OtherPlugin>)" },
        { "another root with our root inside", R"(<OtherPlugin><TWKPelmora><PARAM id="pm_key" value="7"/></TWKPelmora></OtherPlugin>)" },
        { "no id", R"(<TWKPelmora><PARAM value="7"/></TWKPelmora>)" },
        { "an empty id", R"(<TWKPelmora><PARAM id="" value="7"/></TWKPelmora>)" },
        { "text", "<TWKPelmora>" + entry + "hello</TWKPelmora>" },
        { "text inside an entry", R"(<TWKPelmora><PARAM id="pm_key" value="7">hello</PARAM></TWKPelmora>)" },
        { "a CDATA section", "<TWKPelmora>" + entry + "<![CDATA[ ]]></TWKPelmora>" },
        { "an instruction inside", "<TWKPelmora>" + entry + R"(<?xml-stylesheet href="a"?></TWKPelmora>)" },
        { "an instruction before the root", R"(<?xml-stylesheet href="a"?>)" + inRoot (entry) },
        { "an instruction inside a tag", R"(<TWKPelmora><PARAM id="pm_key" valu<?xml version="1.0"?>e="7"/></TWKPelmora>)" },
        { "entities", R"(<!DOCTYPE TWKPelmora [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><TWKPelmora><PARAM id="pm_key" value="&b;"/></TWKPelmora>)" },
        { "a doctype", R"(<!DOCTYPE TWKPelmora><TWKPelmora><PARAM id="pm_key" value="7"/></TWKPelmora>)" },
        { "a doctype after a comment", R"(<!-- a --><!DOCTYPE TWKPelmora [<!ENTITY k "7">]><TWKPelmora><PARAM id="pm_key" value="&k;"/></TWKPelmora>)" },
        { "an entity reference inside a skipped element", inRoot (entry + R"(<VIEW name="&k;"/>)") },
        { "an entity reference in skipped text", inRoot (entry + "<VIEW>&k;</VIEW>") },
        { "a skipped element not closed", inRoot (entry + "<VIEW><PANEL></VIEW>") },
        { "malformed UTF-8 at the end", "<TWKPelmora>" + entry + "</TWKPelmora>\xf4" },
        { "malformed UTF-8 in a value", withKey ("7\xc3") },
        { "a broken hex reference at the end", "<TWKPelmora>" + entry + "<PARAM id=\"&#x" },
        { "unclosed", "<TWKPelmora>" + entry },
        { "two roots", "<TWKPelmora>" + entry + "</TWKPelmora><TWKPelmora/>" },
        { "deeply nested", "<TWKPelmora>" + entry + nested (200000) + "</TWKPelmora>" },
        { "nested one deeper than the reader allows", inRoot (entry + nested (32)) },
        { "nested too deep inside an entry", inRoot (R"(<PARAM id="pm_key" value="7">)" + nested (31) + "</PARAM>") },
        { "one element more than the reader allows", inRoot (entry + repeated ("<a/>", 1023)) },
        { "more elements than the reader allows, all skipped", inRoot (entry + "<VIEW>" + repeated ("<a/>", 5000) + "</VIEW>") },
        { "an id longer than any of ours", R"(<TWKPelmora><PARAM id=")" + std::string (65, 'k') + R"(" value="7"/>)" + entry + "</TWKPelmora>" },
        { "a value longer than any of ours", withKey ("7." + std::string (70, '0')) },
        { "more entries than any of ours", manyEntries (257) },
        { "not XML", "this is not xml" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keyAfterRestoring (bytes (c.text)), 4) << c.label;

    EXPECT_EQ (keyAfterRestoring (bytes (manyEntries (256))), 7) << "as many entries as the reader allows";
}

TEST (StateReader, TheHeaderDecidesHowMuchTextThereIs)
{
    const std::string text = withKey ("7");
    auto header = [&] (juce::uint32 magic, juce::uint32 length) {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt ((int) magic);
        out.writeInt ((int) length);
        out.write (text.data(), text.size());
        return block;
    };

    EXPECT_EQ (keyAfterRestoring (header (0x21324356, 5000)), 7) << "a length beyond the block reads what is there";
    EXPECT_EQ (keyAfterRestoring (header (0x21324356, (juce::uint32) text.size())), 7) << "no terminating zero";
    EXPECT_EQ (keyAfterRestoring (header (0x21324356, 20)), 4) << "the text cut short";
    EXPECT_EQ (keyAfterRestoring (header (0x21324356, 0)), 4) << "no text";
    EXPECT_EQ (keyAfterRestoring (header (0x21324356, 0x80000010)), 4) << "the length's top bit set";
    EXPECT_EQ (keyAfterRestoring (header (0x21324357, 5000)), 4) << "another magic";

    const auto padded = bytes (text + std::string (70 * 1024, ' '));
    EXPECT_EQ (keyAfterRestoring (padded), 4) << "text far longer than any state";

    EXPECT_FALSE (readStateBlock (nullptr, 100).has_value());
    EXPECT_FALSE (readStateBlock ("VC2!", 4).has_value());
}

TEST (StateReader, GivesTheEntriesInTheirOrderWithTheirValues)
{
    const auto block = bytes (R"(<TWKPelmora><PARAM id="pm_swing" value="33.5"/><PARAM id="pm_bpm"/><PARAM id="pm_key" value="-1e2"/></TWKPelmora>)");
    const auto entries = readStateBlock (block.getData(), block.getSize());
    ASSERT_TRUE (entries.has_value());
    ASSERT_EQ (entries->size(), 3u);
    EXPECT_EQ ((*entries)[0].id, "pm_swing");
    EXPECT_EQ ((*entries)[0].value, 33.5);
    EXPECT_EQ ((*entries)[1].id, "pm_bpm");
    EXPECT_FALSE ((*entries)[1].value.has_value());
    EXPECT_EQ ((*entries)[2].value, -100.0);
}
} // namespace pelmora
