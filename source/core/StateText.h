#pragma once

#include <juce_core/juce_core.h>

// Checks on the XML text of a saved state block, made before JUCE's XML reader sees
// it: the reader has faults that a damaged or hostile project file can reach (it
// reads past its buffer or never returns). A state block of ours passes every check.
namespace pelmora::stateText
{
// The text JUCE's reader would read from a state block: after the block's 8-byte
// header, up to the declared length and the first zero byte. Empty when the block
// is too short or declares no text.
struct Text
{
    const char* start = nullptr;
    int length = 0;
};
Text textOf (const void* data, int sizeInBytes) noexcept;

// The reader decodes UTF-8 without checking for the end of its text, so a malformed
// multi-byte sequence near the end makes it read past its buffer.
bool isWellFormedUtf8 (Text text) noexcept;

// The reader never returns from a processing instruction ("<?") met inside an
// element. Ours has one only before the root.
bool hasInstructionInsideElements (Text text) noexcept;

// A hexadecimal character reference ("&#x" and up to eight hex digits) that the
// text ends in: the reader skips the character after it, here the terminating zero,
// and reads on past its buffer.
bool endsInHexReference (Text text) noexcept;

// Whether JUCE's number reader can read this attribute text safely: it gathers an
// exponent's digits in an int without a bound, so an exponent of ten or more digits
// overflows it. An exponent of more than four digits (after leading zeros) is
// refused; no finite double needs one.
bool isSafeNumberText (const juce::String& text) noexcept;
} // namespace pelmora::stateText
