#include "StateReader.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace pelmora
{
namespace
{
constexpr std::size_t headerSize = 8;
constexpr std::uint32_t magic = 0x21324356; // "VC2!" read as a little-endian number

// Ours are about 1.3 kB with 24 entries of a dozen characters; these leave room
// for every state the plug-in could write and stop anything far larger early.
constexpr std::size_t maximumTextBytes = 64 * 1024;
constexpr std::size_t maximumEntries = 256;
constexpr std::size_t maximumIdLength = 64;
constexpr std::size_t maximumValueLength = 64;

// What a later version adds is read past, within bounds of its own: elements nested
// no deeper than this (the root is level 1, its entries level 2), and no more
// elements in all, whatever their names.
constexpr int maximumDepth = 32;
constexpr std::size_t maximumElements = 1024;

constexpr const char* rootName = "TWKPelmora";
constexpr const char* entryName = "PARAM";

std::uint32_t littleEndianAt (const unsigned char* bytes) noexcept
{
    return (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8) | ((std::uint32_t) bytes[2] << 16)
        | ((std::uint32_t) bytes[3] << 24);
}

// The XML text of a block: after the header, as many bytes as its length field
// declares (or as there are) up to the first zero byte. Empty when the header is
// not ours or declares no text.
std::string_view textOf (const void* data, std::size_t size) noexcept
{
    if (data == nullptr || size <= headerSize)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto declared = littleEndianAt (bytes + 4);
    if (littleEndianAt (bytes) != magic || declared == 0 || (declared & 0x80000000u) != 0)
        return {};

    const auto available = std::min<std::size_t> (size - headerSize, declared);
    const auto* start = reinterpret_cast<const char*> (bytes + headerSize);
    const auto* zero = static_cast<const char*> (std::memchr (start, 0, available));
    return { start, zero != nullptr ? (std::size_t) (zero - start) : available };
}

// An optional sign, digits with an optional fraction, an optional exponent: the
// plain decimal numbers a saved value is written as. Anything else (nan, inf,
// hexadecimal, words) is no value.
bool isDecimal (std::string_view text) noexcept
{
    std::size_t i = 0;
    auto digits = [&] {
        const auto start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };

    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    auto mantissaDigits = digits();
    if (i < text.size() && text[i] == '.')
    {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return false;

    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

std::optional<double> decimalValue (std::string_view text) noexcept
{
    if (! isDecimal (text))
        return std::nullopt;

    // from_chars takes no leading '+'
    if (text.front() == '+')
        text.remove_prefix (1);

    double value = 0.0;
    const auto result = std::from_chars (text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || ! std::isfinite (value))
        return std::nullopt; // beyond a double's range
    return value;
}

// Collects the entries while expat reads the text. An element it does not know is
// skipped with everything inside it; anything else that is not part of a state
// block stops the parser.
class Reader
{
public:
    explicit Reader (XML_Parser p) : parser (p)
    {
        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, &Reader::onStart, &Reader::onEnd);
        XML_SetCharacterDataHandler (parser, &Reader::onText);
        XML_SetProcessingInstructionHandler (parser, &Reader::onInstruction);
        XML_SetCdataSectionHandler (parser, &Reader::onCdata, nullptr);
        XML_SetStartDoctypeDeclHandler (parser, &Reader::onDoctype);
        XML_SetEntityDeclHandler (parser, &Reader::onEntityDeclaration);
        XML_SetSkippedEntityHandler (parser, &Reader::onSkippedEntity);
        // Comments need no handler: expat reads past them.
    }

    bool accepted() const noexcept { return ! refused && rootClosed; }
    std::vector<SavedValue>& values() noexcept { return entries; }

private:
    static Reader& of (void* userData) noexcept { return *static_cast<Reader*> (userData); }

    bool skipping() const noexcept { return skippedFrom > 0; }

    void refuse() noexcept
    {
        refused = true;
        XML_StopParser (parser, XML_FALSE);
    }

    static void XMLCALL onStart (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& reader = of (userData);
        if (! reader.refused)
            reader.enter (name, attributes);
    }

    void enter (const XML_Char* name, const XML_Char** attributes)
    {
        ++depth;
        if (depth > maximumDepth || ++elements > maximumElements)
            return refuse();
        if (skipping())
            return;

        if (depth == 1)
        {
            if (std::strcmp (name, rootName) != 0)
                refuse();
        }
        else if (depth == 2 && std::strcmp (name, entryName) == 0)
        {
            if (! addEntry (attributes))
                refuse();
        }
        else
        {
            skippedFrom = depth;
        }
    }

    static void XMLCALL onEnd (void* userData, const XML_Char*)
    {
        auto& reader = of (userData);
        if (reader.skippedFrom == reader.depth)
            reader.skippedFrom = 0;
        if (--reader.depth == 0)
            reader.rootClosed = true;
    }

    // Inside a skipped element anything goes; elsewhere only the white space between elements.
    static void XMLCALL onText (void* userData, const XML_Char* text, int length)
    {
        auto& reader = of (userData);
        if (reader.skipping())
            return;
        for (int i = 0; i < length; ++i)
            if (text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
                return reader.refuse();
    }

    static void XMLCALL onInstruction (void* userData, const XML_Char*, const XML_Char*) { of (userData).refuseOutsideSkipped(); }
    static void XMLCALL onCdata (void* userData) { of (userData).refuseOutsideSkipped(); }

    void refuseOutsideSkipped() noexcept
    {
        if (! skipping())
            refuse();
    }

    // A DOCTYPE could declare entities; none of ours has one. Only XML's own
    // references (&amp; and the like, character numbers) are read.
    static void XMLCALL onDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        of (userData).refuse();
    }

    static void XMLCALL onEntityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                             const XML_Char*, const XML_Char*, const XML_Char*)
    {
        of (userData).refuse();
    }

    static void XMLCALL onSkippedEntity (void* userData, const XML_Char*, int) { of (userData).refuse(); }

    // An entry's "id" and "value"; other attributes are a later version's and read past.
    bool addEntry (const XML_Char** attributes)
    {
        if (entries.size() >= maximumEntries)
            return false;

        std::optional<std::string_view> id, value;
        for (int i = 0; attributes[i] != nullptr; i += 2)
        {
            const std::string_view name (attributes[i]), text (attributes[i + 1]);
            if (name == "id")
                id = text;
            else if (name == "value")
                value = text;
        }

        if (! id.has_value() || id->empty() || id->size() > maximumIdLength
            || (value.has_value() && value->size() > maximumValueLength))
            return false;

        entries.push_back ({ std::string (*id), value.has_value() ? decimalValue (*value) : std::nullopt });
        return true;
    }

    XML_Parser parser;
    std::vector<SavedValue> entries;
    int depth = 0;
    int skippedFrom = 0; // the depth of the element being skipped, 0 when none
    std::size_t elements = 0;
    bool rootClosed = false;
    bool refused = false;
};

struct ParserDeleter
{
    void operator() (XML_ParserStruct* p) const noexcept { XML_ParserFree (p); }
};
} // namespace

std::optional<std::vector<SavedValue>> readStateBlock (const void* data, std::size_t sizeInBytes)
{
    const auto text = textOf (data, sizeInBytes);
    if (text.empty() || text.size() > maximumTextBytes)
        return std::nullopt;

    // The text is UTF-8 whatever its declaration says.
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));
    if (parser == nullptr)
        return std::nullopt;

    Reader reader (parser.get());
    if (XML_Parse (parser.get(), text.data(), (int) text.size(), XML_TRUE) != XML_STATUS_OK || ! reader.accepted())
        return std::nullopt;

    return std::move (reader.values());
}
} // namespace pelmora
