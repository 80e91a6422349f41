#include "StateText.h"

#include <algorithm>
#include <cstring>

namespace pelmora::stateText
{
namespace
{
constexpr int headerSize = 8;
constexpr int maximumHexDigits = 8;    // JUCE's reader stops a reference after eight
constexpr int maximumExponentDigits = 4;

bool isHexDigit (char c) noexcept
{
    return juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) c) >= 0;
}
} // namespace

Text textOf (const void* data, int sizeInBytes) noexcept
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto declared = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (declared <= 0)
        return {};

    const int available = std::min (sizeInBytes - headerSize, declared);
    const auto* start = bytes + headerSize;
    const auto* zero = static_cast<const char*> (std::memchr (start, 0, (size_t) available));
    return { start, zero != nullptr ? (int) (zero - start) : available };
}

bool isWellFormedUtf8 (Text text) noexcept
{
    return text.length == 0 || juce::CharPointer_UTF8::isValidString (text.start, text.length);
}

bool hasInstructionInsideElements (Text text) noexcept
{
    bool insideElements = false;
    for (int i = 0; i + 1 < text.length; ++i)
    {
        if (text.start[i] != '<')
            continue;
        if (text.start[i + 1] == '?')
        {
            if (insideElements)
                return true;
        }
        else if (text.start[i + 1] != '!')
            insideElements = true;
    }
    return false;
}

bool endsInHexReference (Text text) noexcept
{
    // The last "&#x" (or "&#X") decides: an earlier one is followed by text.
    for (int i = text.length - 3; i >= 0; --i)
    {
        if (text.start[i] != '&' || text.start[i + 1] != '#' || (text.start[i + 2] | 0x20) != 'x')
            continue;

        int end = i + 3;
        while (end < text.length && end - (i + 3) < maximumHexDigits && isHexDigit (text.start[end]))
            ++end;
        return end == text.length;
    }
    return false;
}

bool isSafeNumberText (const juce::String& text) noexcept
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != 'e' && *p != 'E')
            continue;

        auto digits = p + 1;
        if (*digits == '+' || *digits == '-')
            ++digits;
        while (*digits == '0')
            ++digits;

        int count = 0;
        while (digits.isDigit())
        {
            ++digits;
            if (++count > maximumExponentDigits)
                return false;
        }
    }
    return true;
}
} // namespace pelmora::stateText
